import type { DayKey } from "../calendar-core/dayKey";
import { HOLIDAY_SNAPSHOT } from "./builtInHolidays";
import type { HolidayDataset } from "./holidayDataset";
import { type HolidayIndex, buildHolidayIndex } from "./holidayIndex";
import { HOLIDAY_REGIONS } from "./holidayRegions";
import { holidayNotesForDay } from "./holidayNotes";

const source = (code: string, year: string) => HOLIDAY_SNAPSHOT.regions[code]!.years[year]!.source;
const nameOf = (code: string, key: string) =>
  Object.values(HOLIDAY_SNAPSHOT.regions[code]!.years).flatMap((y) => y.items).find((item) => item.key === key && item.k === "off")!.name;

/** A small dataset of one region whose years are given as lists of [from, to, key]. */
function synthetic(years: Record<string, [string, string, string][]>, extra: object = {}): HolidayDataset {
  const yearRecords = Object.fromEntries(
    Object.entries(years).map(([year, rows]) => [
      year,
      {
        rev: 1,
        source: { title: { en: `List ${year}` }, url: "https://example.gov/", published_on: null, checked_at: "2026-01-01" },
        items: rows.map(([from, to, key]) => ({ k: "off", from, to, key, name: { en: key } })),
      },
    ]),
  );
  return { schema: 1, version: 9, generated_at: "", coverage: { from: 2026 }, regions: { KR: { years: yearRecords } }, ...extra } as HolidayDataset;
}

// Whole-day arithmetic must not move with the device's zone: run everything at both ends of the clock.
describe.each(["Pacific/Kiritimati", "America/Los_Angeles"])("under TZ=%s", (zone) => {
  const savedZone = process.env.TZ;
  let index: HolidayIndex;
  beforeAll(() => {
    process.env.TZ = zone;
    index = buildHolidayIndex(HOLIDAY_SNAPSHOT);
  });
  afterAll(() => {
    process.env.TZ = savedZone;
  });

  it("marks the days of the snapshot", () => {
    expect(new Date(2026, 0, 1).getTimezoneOffset()).not.toBe(0);
    expect(index.mark("2026-02-17", "CN")).toEqual({
      kind: "off", key: "spring_festival", name: nameOf("CN", "spring_festival"), substitute: false,
      dayIndex: 3, dayCount: 9, source: source("CN", "2026"), region: "CN",
    });
    expect(index.mark("2026-02-14", "CN")).toEqual({
      kind: "work", key: "spring_festival_work", name: expect.objectContaining({ en: "Spring Festival make-up working day" }),
      substitute: false, forKey: "spring_festival", forName: nameOf("CN", "spring_festival"), source: source("CN", "2026"), region: "CN",
    });
    // One-day items carry no position.
    expect(index.mark("2026-07-01", "HK")).not.toHaveProperty("dayIndex");
    expect(index.mark("2026-07-01", "HK")).not.toHaveProperty("dayCount");
    // TW's substitute days name no holiday.
    expect(index.mark("2026-02-20", "TW")).toMatchObject({ key: "substitute_holiday", substitute: true });
    expect(index.mark("2026-02-20", "TW")).not.toHaveProperty("forKey");
    // A substitute's holiday may be named only in a later year's list.
    expect(index.mark("2026-10-19", "HK")).toMatchObject({ forKey: "chung_yeung", forName: nameOf("HK", "chung_yeung") });
    expect(index.mark("2027-02-06", "KR")).toMatchObject({ key: "seollal", dayIndex: 1, dayCount: 3 });
    expect(index.mark("2026-02-25", "CN")).toBeUndefined();
  });

  it("tells each year's status", () => {
    for (const code of HOLIDAY_REGIONS) {
      expect(index.status(2025, code)).toEqual({ kind: "notCovered" });
      expect(index.status(2026, code)).toEqual({ kind: "published", source: source(code, "2026") });
      expect(index.status(2027, code)).toEqual({ kind: "published", source: source(code, "2027") });
      expect(index.status(2028, code)).toEqual({ kind: "notYetAnnounced" });
    }
    expect(index.status(2026, "XX")).toEqual({ kind: "unsupportedRegion" });
    expect(index.status(1990, "XX")).toEqual({ kind: "unsupportedRegion" });
  });

  it.each<[string, DayKey, string, unknown[]]>([
    ["a holiday", "2026-10-01", "CN", [{ kind: "mark", mark: expect.objectContaining({ key: "national_day", dayIndex: 1 }) }]],
    ["CN in December before next year's list", "2027-12-15", "CN", [{ kind: "lateDecember", nextYear: 2028 }]],
    ["CN in December with next year's list", "2026-12-15", "CN", []],
    ["CN outside December", "2027-11-15", "CN", []],
    ["another region in December", "2027-12-15", "HK", []],
    ["a year not yet announced", "2028-03-01", "JP", [{ kind: "notYetAnnounced", year: 2028 }]],
    ["a year before coverage", "2025-06-01", "SG", [{ kind: "notCovered", from: 2026 }]],
    ["an unsupported region", "2026-10-01", "XX", []],
  ])("notes: %s", (_, day, code, notes) => {
    expect(holidayNotesForDay(index, day, code)).toEqual(notes);
  });

  it("ignores codes outside the fifteen even when the dataset holds them", () => {
    const withXX = { ...HOLIDAY_SNAPSHOT, regions: { ...HOLIDAY_SNAPSHOT.regions, XX: HOLIDAY_SNAPSHOT.regions.CN! } };
    const xx = buildHolidayIndex(withXX);
    expect(xx.mark("2026-02-17", "XX")).toBeUndefined();
    expect(xx.mark("2026-02-17", "CN")).toBeDefined();
  });

  it("lets a later year's list win a shared January day, and shows a list reaching into an unannounced year", () => {
    const overlap = buildHolidayIndex(synthetic({
      "2026": [["2026-12-31", "2027-01-02", "year_end"]],
      "2027": [["2027-01-02", "2027-01-03", "new_year"], ["2027-12-31", "2028-01-01", "reach"]],
    }));
    expect(overlap.mark("2027-01-01", "KR")).toMatchObject({ key: "year_end", dayIndex: 2, dayCount: 3 });
    expect(overlap.mark("2027-01-02", "KR")).toMatchObject({ key: "new_year", dayIndex: 1, dayCount: 2, source: { title: { en: "List 2027" } } });
    expect(holidayNotesForDay(overlap, "2028-01-01", "KR")).toEqual([
      { kind: "mark", mark: expect.objectContaining({ key: "reach", dayIndex: 2, source: expect.objectContaining({ title: { en: "List 2027" } }) }) },
    ]);
    expect(holidayNotesForDay(overlap, "2028-01-02", "KR")).toEqual([{ kind: "notYetAnnounced", year: 2028 }]);
  });
});

describe("fields that acceptance does not check", () => {
  it("reads a missing or malformed source as absent instead of failing", () => {
    const dataset = synthetic({ "2026": [["2026-05-05", "2026-05-05", "childrens_day"]], "2027": [["2027-05-05", "2027-05-05", "childrens_day"]] });
    const years = dataset.regions.KR!.years as Record<string, any>;
    delete years["2026"].source;
    years["2027"].source = { title: "KR", url: 5, published_on: "soon", checked_at: "2027-01-01" };
    const index = buildHolidayIndex(dataset);

    expect(index.status(2026, "KR")).toEqual({ kind: "notYetAnnounced" });
    expect(index.mark("2026-05-05", "KR")).not.toHaveProperty("source");
    expect(holidayNotesForDay(index, "2026-05-05", "KR")).toEqual([{ kind: "mark", mark: expect.objectContaining({ key: "childrens_day" }) }]);
    expect(index.status(2027, "KR")).toEqual({ kind: "published", source: { published_on: null, checked_at: "2027-01-01" } });
  });

  it("keeps a sound source as the dataset's own object", () => {
    const index = buildHolidayIndex(HOLIDAY_SNAPSHOT);
    expect(index.mark("2026-01-01", "US")!.source).toBe(source("US", "2026"));
  });

  it("takes an unreadable first covered year as none, so no year is before it", () => {
    const index = buildHolidayIndex(synthetic({}, { coverage: { from: "2026" } }));
    expect(index.coverageFrom).toBeNull();
    expect(index.status(1990, "KR")).toEqual({ kind: "notYetAnnounced" });
  });
});
