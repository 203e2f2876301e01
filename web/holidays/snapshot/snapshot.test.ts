import { type DayKey, daysBetween } from "../../calendar-core/dayKey";
import { builtInHolidays } from "../builtInHolidays";
import { DATA_LANGUAGES, type HolidayItem, type LocalizedNames } from "../holidayDataset";
import { weekdayOf } from "../holidayDays";
import { HOLIDAY_REGIONS } from "../holidayRegions";
import { holidayDatasetProblems } from "../holidayValidation";
import { HOLIDAY_SNAPSHOT } from ".";

const regions = HOLIDAY_SNAPSHOT.regions;
const allItems = Object.entries(regions).flatMap(([code, region]) =>
  Object.entries(region.years).flatMap(([year, list]) => list.items.map((item) => ({ code, year: Number(year), item }))),
);
const spanOf = (item: HolidayItem) => daysBetween(item.from, item.to) + 1;
const fiveNames = (names: LocalizedNames) => DATA_LANGUAGES.every((language) => (names[language] ?? "").trim() !== "");

describe("the built-in snapshot", () => {
  it("is accepted as it stands and is what the program starts from", () => {
    expect(holidayDatasetProblems(HOLIDAY_SNAPSHOT)).toEqual([]);
    expect(builtInHolidays).toBe(HOLIDAY_SNAPSHOT);
    expect(HOLIDAY_SNAPSHOT).toMatchObject({ schema: 1, version: 5, generated_at: "2026-12-03T00:00:00Z", coverage: { from: 2026 } });
  });

  it("holds the fifteen regions in alphabetical order, each with 2026 and 2027", () => {
    expect(Object.keys(regions)).toEqual([...HOLIDAY_REGIONS].sort());
    for (const region of Object.values(regions)) expect(Object.keys(region.years)).toEqual(["2026", "2027"]);
  });

  it("has 420 items with each region-year's count, make-up days, rev and publication day", () => {
    // region: [items 2026, work 2026, items 2027, work 2027, rev, published 2026, published 2027]
    const table: Record<string, [number, number, number, number, number, string | null, string | null]> = {
      CN: [13, 6, 12, 5, 1, "2025-11-04", "2026-11-04"],
      HK: [17, 0, 17, 0, 1, "2025-05-16", "2026-05-15"],
      TW: [22, 0, 24, 0, 2, null, null],
      MO: [20, 0, 20, 0, 1, "2025-04-15", "2026-04-15"],
      JP: [18, 0, 17, 0, 1, null, null],
      KR: [18, 0, 20, 0, 2, "2026-04-30", "2026-04-30"],
      SG: [14, 0, 12, 0, 1, "2025-06-16", "2026-07-03"],
      MY: [12, 0, 12, 0, 1, "2025-08-01", "2026-08-01"],
      US: [12, 0, 15, 0, 2, "2025-01-01", "2026-01-01"],
      CA: [10, 0, 10, 0, 2, "2025-01-01", "2026-01-01"],
      GB: [9, 0, 10, 0, 1, "2025-01-01", "2026-01-01"],
      DE: [9, 0, 9, 0, 1, "2025-01-01", "2026-01-01"],
      FR: [11, 0, 11, 0, 1, "2025-01-01", "2026-01-01"],
      ES: [10, 0, 10, 0, 2, "2025-10-15", "2026-10-15"],
      PT: [13, 0, 13, 0, 1, "2025-01-01", "2026-01-01"],
    };
    const actual = Object.fromEntries(
      Object.entries(regions).map(([code, { years }]) => {
        const [y26, y27] = [years["2026"]!, years["2027"]!];
        const work = (items: HolidayItem[]) => items.filter((item) => item.k === "work").length;
        expect(y27.rev).toBe(y26.rev);
        return [code, [y26.items.length, work(y26.items), y27.items.length, work(y27.items), y26.rev, y26.source.published_on, y27.source.published_on]];
      }),
    );
    expect(actual).toEqual(table);
    expect(allItems).toHaveLength(420);
  });

  it("introduces each region's keys in the stated order", () => {
    const keys: Record<string, string> = {
      CN: "new_year new_year_work spring_festival_work spring_festival qingming labour_day labour_day_work dragon_boat national_day_work mid_autumn national_day",
      HK: "new_year lunar_new_year_day lunar_new_year_second lunar_new_year_third good_friday good_friday_following ching_ming_following easter_monday_following labour_day buddha_birthday_following tuen_ng hksar_day mid_autumn_following national_day chung_yeung_following christmas christmas_first_weekday lunar_new_year_fourth easter_monday ching_ming buddha_birthday chung_yeung",
      TW: "founding_day small_new_years_eve lunar_new_years_eve spring_festival substitute_holiday peace_memorial_day childrens_day tomb_sweeping_day labour_day dragon_boat mid_autumn confucius_birthday national_day retrocession_day constitution_day",
      MO: "new_year lunar_new_year_day lunar_new_year_second lunar_new_year_third good_friday day_before_easter ching_ming labour_day buddha_birthday dragon_boat mid_autumn_following national_day national_day_following double_ninth all_souls_day immaculate_conception msar_day winter_solstice christmas_eve christmas_day",
      JP: "new_years_day coming_of_age_day national_foundation_day emperors_birthday vernal_equinox_day showa_day constitution_day greenery_day childrens_day substitute_holiday marine_day mountain_day respect_for_aged_day national_holiday autumnal_equinox_day sports_day culture_day labour_thanksgiving_day",
      KR: "new_years_day seollal independence_movement_day substitute_holiday labour_day childrens_day buddhas_birthday local_election memorial_day constitution_day liberation_day chuseok national_foundation_day hangul_day christmas",
      SG: "new_years_day chinese_new_year hari_raya_puasa good_friday labour_day hari_raya_haji vesak_day substitute_holiday national_day deepavali christmas_day",
      MY: "chinese_new_year hari_raya_aidilfitri labour_day hari_raya_haji wesak_day agong_birthday awal_muharram maulidur_rasul merdeka_day malaysia_day deepavali christmas_day",
      US: "new_years_day mlk_day presidents_day memorial_day juneteenth substitute_holiday independence_day labor_day columbus_day veterans_day thanksgiving christmas_day",
      CA: "new_years_day good_friday victoria_day canada_day labour_day truth_reconciliation thanksgiving remembrance_day christmas_day boxing_day",
      GB: "new_years_day good_friday easter_monday early_may_bank spring_bank summer_bank christmas_day boxing_day substitute_holiday",
      DE: "new_years_day good_friday easter_monday labour_day ascension_day whit_monday german_unity_day christmas_day second_christmas_day",
      FR: "new_years_day easter_monday labour_day victory_day ascension_day whit_monday bastille_day assumption_day all_saints_day armistice_day christmas_day",
      ES: "new_years_day epiphany good_friday labour_day assumption_day national_day all_saints_day constitution_day immaculate_conception christmas_day",
      PT: "new_years_day good_friday easter_sunday freedom_day labour_day corpus_christi portugal_day assumption_day republic_day all_saints_day restoration_day immaculate_conception christmas_day",
    };
    const firstAppearance = (code: string) => [...new Set(allItems.filter((row) => row.code === code).map((row) => row.item.key))].join(" ");
    expect(Object.fromEntries(Object.keys(regions).map((code) => [code, firstAppearance(code)]))).toEqual(keys);
  });

  it("keeps each year's items inside that year and in date order", () => {
    for (const { years } of Object.values(regions)) {
      for (const [year, { items }] of Object.entries(years)) {
        for (const [i, item] of items.entries()) {
          expect(item.from >= `${year}-01-01` && item.to <= `${year}-12-31`).toBe(true);
          if (i > 0) expect(item.from > items[i - 1]!.to).toBe(true);
        }
      }
    }
  });

  it("names every item and titles every source in all five languages, with https pages", () => {
    expect(allItems.filter(({ item }) => !fiveNames(item.name))).toEqual([]);
    for (const { years } of Object.values(regions)) {
      for (const { source } of Object.values(years)) {
        expect(fiveNames(source.title)).toBe(true);
        expect(source.url).toMatch(/^https:\/\/[^/]+\.[a-z]+\//);
        expect(source.checked_at).toMatch(/^\d{4}-\d{2}-\d{2}$/);
      }
    }
  });

  it("has make-up working days only in CN: 11, each on a weekend and paying for a CN holiday", () => {
    const work = allItems.filter(({ item }) => item.k === "work");
    expect(work.every(({ code }) => code === "CN")).toBe(true);
    expect(work).toHaveLength(11);
    const cnOffKeys = new Set(allItems.filter(({ code, item }) => code === "CN" && item.k === "off").map(({ item }) => item.key));
    for (const { item } of work) {
      expect([0, 6]).toContain(weekdayOf(item.from));
      expect(cnOffKeys.has(item.for!)).toBe(true);
    }
  });

  it("has runs of several days only where stated, the longest the 9-day spring festival", () => {
    const runs = allItems.filter(({ item }) => spanOf(item) >= 2).map(({ code, year, item }) => `${code} ${year} ${item.key} ${spanOf(item)}`);
    const cnSingles = allItems.filter(({ code, item }) => code === "CN" && item.k === "off" && spanOf(item) === 1);
    expect(cnSingles.map(({ year, item }) => `${year} ${item.key}`)).toEqual(["2027 dragon_boat", "2027 mid_autumn"]);
    expect(runs.filter((run) => !run.startsWith("CN"))).toEqual([
      "KR 2026 seollal 3", "KR 2026 chuseok 3", "KR 2027 seollal 3", "KR 2027 chuseok 3",
      "MY 2026 chinese_new_year 2", "MY 2026 hari_raya_aidilfitri 2", "MY 2027 chinese_new_year 2", "MY 2027 hari_raya_aidilfitri 2",
    ]);
    expect(Math.max(...allItems.map(({ item }) => spanOf(item)))).toBe(9);
    expect(allItems.filter(({ item }) => spanOf(item) === 9).map(({ item }) => item.key)).toEqual(["spring_festival", "spring_festival"]);
  });

  it("marks substitute days: with the holiday they replace, except TW's fourteen", () => {
    const subs = allItems.filter(({ item }) => item.substitute);
    expect(subs.every(({ item }) => item.k === "off")).toBe(true);
    const byRegion = (code: string) => subs.filter((row) => row.code === code);
    expect(new Set(subs.map(({ code }) => code))).toEqual(new Set(["GB", "HK", "JP", "KR", "SG", "US", "TW"]));
    expect(subs.filter(({ code }) => code !== "TW").every(({ item }) => item.for !== undefined)).toBe(true);
    expect(byRegion("TW").map(({ item }) => [item.key, item.for])).toEqual(Array(14).fill(["substitute_holiday", undefined]));
    expect(byRegion("HK").map(({ item }) => `${item.key} for ${item.for}`)).toEqual([
      "ching_ming_following for ching_ming",
      "easter_monday_following for easter_monday",
      "buddha_birthday_following for buddha_birthday",
      "chung_yeung_following for chung_yeung",
    ]);
    // Every substitute names a holiday of its own region.
    for (const { code, item } of subs.filter(({ item }) => item.for)) {
      expect(allItems.some((row) => row.code === code && row.item.k === "off" && row.item.key === item.for && !row.item.substitute)).toBe(true);
    }
  });

  it("spells out CN's 2026 new year and spring festival, GB's 2027 substitute days and the US observance of 1 January 2028", () => {
    const rows = (code: string, year: string) =>
      regions[code]!.years[year]!.items.map(({ k, from, to, key, for: forKey, substitute }) => ({ k, from, to, key, for: forKey, substitute }));
    expect(rows("CN", "2026").slice(0, 5)).toEqual([
      { k: "off", from: "2026-01-01", to: "2026-01-03", key: "new_year", for: undefined, substitute: undefined },
      { k: "work", from: "2026-01-04", to: "2026-01-04", key: "new_year_work", for: "new_year", substitute: undefined },
      { k: "work", from: "2026-02-14", to: "2026-02-14", key: "spring_festival_work", for: "spring_festival", substitute: undefined },
      { k: "off", from: "2026-02-15", to: "2026-02-23", key: "spring_festival", for: undefined, substitute: undefined },
      { k: "work", from: "2026-02-28", to: "2026-02-28", key: "spring_festival_work", for: "spring_festival", substitute: undefined },
    ]);
    expect(weekdayOf("2026-01-04" as DayKey)).toBe(0);
    expect(rows("GB", "2027").slice(-2)).toEqual([
      { k: "off", from: "2027-12-27", to: "2027-12-27", key: "substitute_holiday", for: "christmas_day", substitute: true },
      { k: "off", from: "2027-12-28", to: "2027-12-28", key: "substitute_holiday", for: "boxing_day", substitute: true },
    ]);
    // New Year's Day 2028 is a Saturday: the federal holiday is Friday 31 December, a day of 2027's list.
    expect(rows("US", "2027").slice(-1)).toEqual([
      { k: "off", from: "2027-12-31", to: "2027-12-31", key: "substitute_holiday", for: "new_years_day", substitute: true },
    ]);
  });

  // A name shared by two holidays on different days reads as the wrong day (Canada's September Labour Day shown as May Day).
  it.each<[string, string, string, string, string]>([
    ["Canada's Labour Day (September) and May Day", "CA", "labour_day", "DE", "labour_day"],
    ["the US Labor Day and May Day", "US", "labor_day", "FR", "labour_day"],
    ["Canada's Labour Day and Hong Kong's Labour Day (1 May)", "CA", "labour_day", "HK", "labour_day"],
    ["Canada's Labour Day and Korea's Labour Day (1 May)", "CA", "labour_day", "KR", "labour_day"],
    ["Spain's Constitution Day and Taiwan's Constitution Day", "ES", "constitution_day", "TW", "constitution_day"],
    ["Spain's Constitution Day and Japan's Constitution Memorial Day", "ES", "constitution_day", "JP", "constitution_day"],
    ["Spain's Constitution Day and Korea's Constitution Day", "ES", "constitution_day", "KR", "constitution_day"],
    ["the US Memorial Day and Korea's Memorial Day", "US", "memorial_day", "KR", "memorial_day"],
    ["Canada's Remembrance Day and Korea's Memorial Day", "CA", "remembrance_day", "KR", "memorial_day"],
    ["the US Independence Day and Korea's Independence Movement Day", "US", "independence_day", "KR", "independence_movement_day"],
    ["the US Thanksgiving and Japan's Labour Thanksgiving Day", "US", "thanksgiving", "JP", "labour_thanksgiving_day"],
    ["Spain's National Day and Japan's National Foundation Day", "ES", "national_day", "JP", "national_foundation_day"],
    ["Portugal's Freedom Day and Portugal's Restoration of Independence", "PT", "freedom_day", "PT", "restoration_day"],
  ])("names %s differently in ja, ko, zh-Hans and zh-Hant", (_, codeA, keyA, codeB, keyB) => {
    const nameOf = (code: string, key: string) => allItems.find((row) => row.code === code && row.item.key === key)!.item.name;
    const [a, b] = [nameOf(codeA, keyA), nameOf(codeB, keyB)];
    const same = (["ja", "ko", "zh-Hans", "zh-Hant"] as const).filter((language) => a[language] === b[language]);
    expect(same.map((language) => `${language}: ${a[language]}`)).toEqual([]);
  });
});

describe("builtInHolidays", () => {
  afterEach(() => {
    vi.doUnmock("./index");
    vi.resetModules();
  });

  it("falls back to the empty version-0 dataset when the snapshot fails acceptance", async () => {
    vi.resetModules();
    vi.doMock("./index", () => ({ HOLIDAY_SNAPSHOT: { schema: 1, version: 3, coverage: { from: 2026 }, regions: { CN: { years: { "2026": { items: [] } } } } } }));
    const { builtInHolidays: fallback } = await import("../builtInHolidays");
    expect(fallback).toEqual({ schema: 1, version: 0, generated_at: "", coverage: { from: 2026 }, regions: {} });
  });
});
