import type { DayKey } from "./dayKey";
import { previewLunarYears, resolveLunarAnniversary, type LunarAnniversaryRule } from "./lunarAnniversary";
import { LunarMonthTable } from "./lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "./testSupport/lunarChina2019to2026";

const table = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);

const rule = (lunarMonth: number | null, lunarDay: number | null, more: Partial<LunarAnniversaryRule> = {}): LunarAnniversaryRule => ({
  lunarMonth,
  lunarDay,
  isLeapMonth: false,
  leapFallback: "skipYear",
  shortMonthFallback: "skipYear",
  ...more,
});
const leap = { isLeapMonth: true };
const normalMonthInstead = { leapFallback: "sameDayInNormalMonth" } as const;
const lastDay = { shortMonthFallback: "lastDayOfMonth" } as const;

const dated = (date: string, monthFellBack = false, dayFellBack = false) => ({ date, monthFellBack, dayFellBack, skip: null });
const skip = (reason: string) => ({ date: null, monthFellBack: false, dayFellBack: false, skip: reason });

// 2020 has a leap 4th month (29 days) and a 29-day 6th month; 2025 a leap 6th month.
describe("resolveLunarAnniversary", () => {
  it.each([
    ["Lunar New Year 2025", rule(1, 1), 2025, dated("2025-01-29")],
    ["the leap month asked for and present", rule(4, 1, leap), 2020, dated("2020-05-23")],
    ["the normal month in a year that also has a leap one", rule(4, 1), 2020, dated("2020-04-23")],
    ["a missing leap month, falling back", rule(6, 5, { ...leap, ...normalMonthInstead }), 2020, dated("2020-07-25", true)],
    ["a missing leap month, skipped", rule(6, 5, leap), 2020, skip("noLeapMonth")],
    ["a leap month of another number than the year's", rule(4, 1, leap), 2025, skip("noLeapMonth")],
    ["day 30 of a short month, falling back", rule(6, 30, lastDay), 2020, dated("2020-08-18", false, true)],
    ["day 30 of a short month, skipped", rule(6, 30), 2020, skip("shortMonth")],
    ["day 30 of a short leap month, falling back", rule(6, 30, { ...leap, ...lastDay }), 2025, dated("2025-08-22", false, true)],
    ["both fallbacks at once", rule(6, 30, { ...leap, ...normalMonthInstead, ...lastDay }), 2020, dated("2020-08-18", true, true)],
    ["an unknown leap fallback, as skip", rule(6, 5, { ...leap, leapFallback: "guess" as never }), 2020, skip("noLeapMonth")],
    ["an unknown short-month fallback, as skip", rule(6, 30, { shortMonthFallback: "guess" as never }), 2020, skip("shortMonth")],
    ["lunar year 2100", rule(1, 1), 2100, skip("outOfSupportedRange")],
    ["lunar year 1900", rule(1, 1), 1900, skip("outOfSupportedRange")],
    ["lunar day 0", rule(1, 0), 2025, skip("outOfSupportedRange")],
    ["lunar day 31", rule(1, 31), 2025, skip("outOfSupportedRange")],
    ["lunar month 13", rule(13, 1), 2025, skip("outOfSupportedRange")],
    ["no month", rule(null, 1), 2025, skip("outOfSupportedRange")],
    ["no day", rule(1, null), 2025, skip("outOfSupportedRange")],
    ["a year the table lacks", rule(1, 1), 2030, skip("outOfSupportedRange")],
  ])("%s", (_, r, lunarYear, expected) => {
    expect(resolveLunarAnniversary(r, lunarYear, table)).toEqual({ lunarYear, ...expected });
  });
});

describe("previewLunarYears", () => {
  it("lists consecutive lunar years from the one containing the day, skipped years included", () => {
    const leapSecond = rule(2, 1, leap);
    expect(previewLunarYears(leapSecond, "2022-06-01", 3, table)).toEqual([
      { lunarYear: 2022, ...skip("noLeapMonth") },
      { lunarYear: 2023, ...dated("2023-03-22") },
      { lunarYear: 2024, ...skip("noLeapMonth") },
    ]);
  });

  it("starts from the previous lunar year before Lunar New Year", () => {
    expect(previewLunarYears(rule(1, 1), "2025-01-28", 2, table).map((o) => o.date)).toEqual(["2024-02-10", "2025-01-29"]);
  });

  it("is empty for a day outside the table", () => {
    expect(previewLunarYears(rule(1, 1), "2030-01-01" as DayKey, 3, table)).toEqual([]);
  });
});
