/** The date helpers that validation and the index share. */
import {
  type DayKey, addDays, dayKeyFromNumber, dayNumber, daysBetween, daysInMonth, parseDayKey,
} from "../calendar-core/dayKey";

/** The shape of a date in the dataset: the whole text is "YYYY-MM-DD". */
export const DAY_KEY_PATTERN = /^\d{4}-\d{2}-\d{2}$/;

/** Ranges of this many days or more yield no days at all. */
const MAX_RANGE_DAYS = 400;

/**
 * The text itself when it is a real calendar date, else null. A day past its
 * month's end is refused too: read as a day number it would silently become a
 * day of the next month, so one typo would mark the wrong day.
 */
export function validDayKey(value: unknown): DayKey | null {
  if (typeof value !== "string" || !DAY_KEY_PATTERN.test(value)) return null;
  const [year, month, day] = parseDayKey(value as DayKey);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  return value as DayKey;
}

/**
 * Every day from `from` to `to` inclusive, each normalised through its day
 * number; empty when `to` lies before `from` or 400 or more days after it.
 */
export function daysInRange(from: DayKey, to: DayKey): DayKey[] {
  const span = daysBetween(from, to);
  if (span < 0 || span >= MAX_RANGE_DAYS) return [];
  const first = dayKeyFromNumber(dayNumber(from));
  const days: DayKey[] = [first];
  for (let i = 1; i <= span; i++) days.push(addDays(i, first));
  return days;
}

/** 0 = Sunday … 6 = Saturday, from the date alone (day 0, 1970-01-01, was a Thursday). */
export function weekdayOf(day: DayKey): number {
  return (((dayNumber(day) + 4) % 7) + 7) % 7;
}
