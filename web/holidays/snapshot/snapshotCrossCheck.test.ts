import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { DayKey } from "../../calendar-core/dayKey";
import { daysInRange } from "../holidayDays";
import { HOLIDAY_SNAPSHOT } from ".";
import { TAKEN_AS_GIVEN, easter, islamic, lunar, nthWeekday, referenceDays } from "./referenceRules";

/** The differences the provenance notes explain, as "CN 2027 missing 2027-02-06". */
const explained = new Set(
  [...readFileSync(join(__dirname, "PROVENANCE.md"), "utf8").matchAll(/`([A-Z]{2} \d{4} (?:missing|extra) \d{4}-\d{2}-\d{2})`/g)].map((m) => m[1]!),
);

function snapshotDays(code: string, year: string, kind: "off" | "work" = "off"): Map<DayKey, string> {
  const days = new Map<DayKey, string>();
  for (const item of HOLIDAY_SNAPSHOT.regions[code]!.years[year]!.items) {
    if (item.k === kind) for (const day of daysInRange(item.from, item.to)) days.set(day, item.key);
  }
  return days;
}

/** Every day on which the snapshot and the rules disagree. */
function disagreements(): string[] {
  const found: string[] = [];
  for (const [code, { years }] of Object.entries(HOLIDAY_SNAPSHOT.regions)) {
    for (const year of Object.keys(years)) {
      const mine = snapshotDays(code, year);
      const given = (key: string) => [...mine].filter(([, k]) => k === key).map(([day]) => day);
      const reference = referenceDays(code, Number(year), given);
      for (const day of reference) if (!mine.has(day)) found.push(`${code} ${year} missing ${day}`);
      // Mainland China's rules fix only the statutory days; the rest of each break is announced.
      if (code !== "CN") for (const day of mine.keys()) if (!reference.has(day)) found.push(`${code} ${year} extra ${day}`);
    }
  }
  return found.sort();
}

describe("the snapshot against the holidays' own rules", () => {
  it("disagrees only where the provenance notes explain why", () => {
    const found = disagreements();
    expect(found.filter((d) => !explained.has(d))).toEqual([]);
    // An explanation whose disagreement is gone is stale.
    expect([...explained].filter((d) => !found.includes(d))).toEqual([]);
  });

  it("reads from the snapshot only the holidays no rule fixes", () => {
    expect(TAKEN_AS_GIVEN).toEqual({ KR: ["local_election"], SG: ["vesak_day", "deepavali"], MY: ["wesak_day", "deepavali"] });
  });

  it("has rules that reproduce known dates", () => {
    expect([2024, 2025, 2026, 2027].map(easter)).toEqual(["2024-03-31", "2025-04-20", "2026-04-05", "2027-03-28"]);
    expect(nthWeekday(2026, 11, 4, 4)).toBe("2026-11-26");
    expect(nthWeekday(2027, 5, 1, -1)).toBe("2027-05-31");
    expect(lunar(2025, 1, 1)).toBe("2025-01-29");
    expect(lunar(2026, 8, 15)).toBe("2026-09-25");
    // Korea counts in UTC+9, where the February 2027 new moon falls after midnight.
    expect([lunar(2027, 1, 1), lunar(2027, 1, 1, "dangi")]).toEqual(["2027-02-06", "2027-02-07"]);
    expect(islamic(2025, 10, 1)).toBe("2025-03-30");
  });

  it("moves Taiwan's weekend holidays to the working day before a Saturday and after a Sunday", () => {
    const earlyApril = (y: number) => [...referenceDays("TW", y, () => [])].filter((day) => day.startsWith(`${y}-04-0`)).sort();
    expect(earlyApril(2026)).toEqual(["2026-04-03", "2026-04-04", "2026-04-05", "2026-04-06"]);
    // Children's Day on a Sunday, Tomb Sweeping Day on the Monday: the next working day is Tuesday.
    expect(earlyApril(2027)).toEqual(["2027-04-04", "2027-04-05", "2027-04-06"]);
    // Both on one Thursday: the Friday after.
    expect(earlyApril(2024)).toEqual(["2024-04-04", "2024-04-05"]);
    // Both on one Sunday: the Saturday before, made up on the Friday, and the Monday after.
    expect(earlyApril(2032)).toEqual(["2032-04-02", "2032-04-03", "2032-04-04", "2032-04-05"]);
  });

  it("observes a US holiday on a Saturday on the Friday before, in the year before for 1 January", () => {
    const endsAndStarts = (y: number) => [...referenceDays("US", y, () => [])].filter((day) => day < `${y}-01-03` || day > `${y}-12-30`).sort();
    // 1 January 2028 is a Saturday: its Friday is the last day of 2027, and no Monday in 2028 stands in for it.
    expect(endsAndStarts(2027)).toEqual(["2027-01-01", "2027-12-31"]);
    expect(endsAndStarts(2028)).toEqual(["2028-01-01"]);
  });

  it("counts CN's make-up working days as weekend days only (their dates are announced, not ruled)", () => {
    for (const year of ["2026", "2027"]) {
      expect([...snapshotDays("CN", year, "work").keys()].every((day) => ["0", "6"].includes(String(new Date(`${day}T00:00:00Z`).getUTCDay())))).toBe(true);
    }
  });
});
