/** The date helpers that validation and the index share. */
import { type DayKey, addDays, dayKeyFromNumber, dayNumber, daysBetween } from "../calendar-core/dayKey";

/** Ranges of this many days or more yield no days at all. */
const MAX_RANGE_DAYS = 400;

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
