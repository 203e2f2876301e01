/** The stretch of days the day finder scans. */
import { SUPPORTED_YEARS, addDays, daysBetween, daysInMonth, formatDayKey, parseDayKey, type DayKey } from "./dayKey";

/** Spans offered, in months. */
export const FINDER_SPANS = [1, 3, 6, 12] as const;
export type FinderSpan = (typeof FINDER_SPANS)[number];

/**
 * Every day from `start` (included) to the same day `months` later (excluded),
 * that day clamped to its month's length, and none after 2100.
 */
export function daysInSpan(start: DayKey, months: number): DayKey[] {
  const [year, month, day] = parseDayKey(start);
  const endMonths = year * 12 + month - 1 + months;
  const endYear = Math.floor(endMonths / 12);
  const endMonth = (endMonths % 12) + 1;
  const end = formatDayKey(endYear, endMonth, Math.min(day, daysInMonth(endYear, endMonth)));
  const count = daysBetween(start, end);
  const days: DayKey[] = [];
  for (let i = 0; i < count; i++) {
    const key = addDays(i, start);
    if (parseDayKey(key)[0] > SUPPORTED_YEARS.upper) break;
    days.push(key);
  }
  return days;
}
