/**
 * The dates of the calendar screens: year, month and day as numbers. Every
 * shift goes through day numbers (UTC day counts), so a daylight-saving change
 * can never skip or double a day.
 */
import {
  SUPPORTED_YEARS,
  addDays,
  daysInMonth,
  formatDayKey,
  parseDayKey,
  todayString,
  type DayKey,
} from "../../calendar-core/dayKey";

export interface CalendarDate {
  readonly year: number;
  /** 1–12. */
  readonly month: number;
  readonly day: number;
}

/** A shown month: the year and its month number (1–12). */
export interface CalendarMonth {
  readonly year: number;
  readonly month: number;
}

export function todayCalendarDate(): CalendarDate {
  return fromDayKey(todayString());
}

export function sameCalendarDate(a: CalendarDate, b: CalendarDate): boolean {
  return a.year === b.year && a.month === b.month && a.day === b.day;
}

export function toDayKey(date: CalendarDate): DayKey {
  return formatDayKey(date.year, date.month, date.day);
}

export function fromDayKey(key: DayKey): CalendarDate {
  const [year, month, day] = parseDayKey(key);
  return { year, month, day };
}

/** `count` days later (earlier when negative); month and year carry over. */
export function shiftCalendarDate(date: CalendarDate, count: number): CalendarDate {
  return fromDayKey(addDays(count, toDayKey(date)));
}

export function calendarMonthLength(year: number, month: number): number {
  return daysInMonth(year, month);
}

export function inSupportedRange(date: { readonly year: number }): boolean {
  return date.year >= SUPPORTED_YEARS.lower && date.year <= SUPPORTED_YEARS.upper;
}

/** The key of the loaded records: the three numbers joined by hyphens, no leading zeros. */
export function calendarDateKey(date: CalendarDate): string {
  return `${date.year}-${date.month}-${date.day}`;
}

/** Whether the three numbers name a real day (2025-02-31 does not). */
export function isExistingDate(date: CalendarDate): boolean {
  const { year, month, day } = date;
  return (
    Number.isInteger(year) &&
    Number.isInteger(month) &&
    Number.isInteger(day) &&
    month >= 1 &&
    month <= 12 &&
    day >= 1 &&
    day <= calendarMonthLength(year, month)
  );
}

/**
 * A typed or requested "Y-M-D" split at its hyphens, when all three parts are
 * non-zero numbers; nothing otherwise. Whether the day exists is checked on
 * selection.
 */
export function splitDateText(text: string): CalendarDate | null {
  const parts = text.split("-");
  if (parts.length !== 3) return null;
  const [year, month, day] = parts.map((part) => (part.trim() === "" ? Number.NaN : Number(part)));
  if (!year || !month || !day) return null;
  return { year, month, day };
}

/** The month `count` months after `shown`. */
export function shiftMonth(shown: CalendarMonth, count: number): CalendarMonth {
  const index = shown.year * 12 + (shown.month - 1) + count;
  return { year: Math.floor(index / 12), month: (index % 12) + 1 };
}
