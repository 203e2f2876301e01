/**
 * A lunar-dated yearly date (birthday, anniversary) resolved to its Gregorian
 * day in one lunar year, with the fallbacks the user chose for a year without
 * the wanted leap month and for a month too short for the wanted day.
 */
import { SUPPORTED_LUNAR_YEARS, type DayKey } from "./dayKey";
import type { LunarMonthTable } from "./lunarMonthTable";

export type LeapFallback = "sameDayInNormalMonth" | "skipYear";
export type ShortMonthFallback = "lastDayOfMonth" | "skipYear";

/** The lunar fields of a reminder rule. */
export interface LunarAnniversaryRule {
  readonly lunarMonth: number | null;
  readonly lunarDay: number | null;
  readonly isLeapMonth: boolean;
  readonly leapFallback: LeapFallback;
  readonly shortMonthFallback: ShortMonthFallback;
}

export type AnniversarySkip = "outOfSupportedRange" | "noLeapMonth" | "shortMonth";

export type AnniversaryOutcome =
  | {
      readonly lunarYear: number;
      readonly date: DayKey;
      /** The normal month stood in for a missing leap month. */
      readonly monthFellBack: boolean;
      /** The month's last day stood in for a day it lacks. */
      readonly dayFellBack: boolean;
      readonly skip: null;
    }
  | {
      readonly lunarYear: number;
      readonly date: null;
      readonly monthFellBack: false;
      readonly dayFellBack: false;
      readonly skip: AnniversarySkip;
    };

const skipped = (lunarYear: number, skip: AnniversarySkip): AnniversaryOutcome => ({
  lunarYear,
  date: null,
  monthFellBack: false,
  dayFellBack: false,
  skip,
});

const within = (value: number, low: number, high: number) => Number.isInteger(value) && low <= value && value <= high;

export function resolveLunarAnniversary(
  rule: LunarAnniversaryRule,
  lunarYear: number,
  table: LunarMonthTable,
): AnniversaryOutcome {
  if (!within(lunarYear, SUPPORTED_LUNAR_YEARS.lower, SUPPORTED_LUNAR_YEARS.upper)) {
    return skipped(lunarYear, "outOfSupportedRange");
  }
  const { lunarMonth: month, lunarDay } = rule;
  if (month === null || lunarDay === null || !within(month, 1, 12) || !within(lunarDay, 1, 30)) {
    return skipped(lunarYear, "outOfSupportedRange");
  }

  let leap = false;
  let monthFellBack = false;
  if (rule.isLeapMonth) {
    if (table.leapMonth(lunarYear) === month) leap = true;
    else if (rule.leapFallback === "sameDayInNormalMonth") monthFellBack = true;
    else return skipped(lunarYear, "noLeapMonth");
  }

  const length = table.monthLength(lunarYear, month, leap);
  if (length === null) return skipped(lunarYear, "outOfSupportedRange");

  let day = lunarDay;
  let dayFellBack = false;
  if (day > length) {
    if (rule.shortMonthFallback !== "lastDayOfMonth") return skipped(lunarYear, "shortMonth");
    day = length;
    dayFellBack = true;
  }

  const date = table.gregorian(lunarYear, month, leap, day);
  if (date === null) return skipped(lunarYear, "outOfSupportedRange");
  return { lunarYear, date, monthFellBack, dayFellBack, skip: null };
}

/** The outcomes of `count` lunar years from the one containing `from`, skipped years included. */
export function previewLunarYears(
  rule: LunarAnniversaryRule,
  from: DayKey,
  count: number,
  table: LunarMonthTable,
): AnniversaryOutcome[] {
  const first = table.lunarYearContaining(from);
  if (first === null) return [];
  return Array.from({ length: count }, (_, i) => resolveLunarAnniversary(rule, first + i, table));
}
