/**
 * Target days of Gregorian yearly reminders: the anchor's month and day in
 * each year (its year plays no part), a day the month lacks moved to the
 * month's last day (29 February → 28 February in common years).
 */
import { SUPPORTED_YEARS, addDays, daysInMonth, formatDayKey, parseDayKey, type DayKey } from "../calendar-core/dayKey";
import type { ReminderRule } from "./reminderRule";

export interface TargetAndFire {
  readonly target: DayKey;
  readonly fireDate: DayKey;
}

type GregorianFields = Pick<ReminderRule, "gregorianAnchor" | "leadDays">;

/** The anchor's date in `year`, clamped to the month's length. */
export function yearlyTarget(anchor: DayKey, year: number): DayKey {
  const [, month, day] = parseDayKey(anchor);
  return formatDayKey(year, month, Math.min(day, daysInMonth(year, month)));
}

/** Up to `count` targets whose fire day (target − lead days) is strictly after `from`. */
export function gregorianYearlyFires(rule: GregorianFields, from: DayKey, count: number): TargetAndFire[] {
  const anchor = rule.gregorianAnchor;
  if (anchor === null) return [];
  const found: TargetAndFire[] = [];
  // From the year before: a long notice can make last year's date fire after `from`.
  for (let year = parseDayKey(from)[0] - 1; year <= SUPPORTED_YEARS.upper && found.length < count; year++) {
    const target = yearlyTarget(anchor, year);
    const fireDate = addDays(-rule.leadDays, target);
    if (fireDate > from) found.push({ target, fireDate });
  }
  return found;
}

/** Up to `count` targets on or after `from`. */
export function gregorianYearlyOccurrences(rule: GregorianFields, from: DayKey, count: number): DayKey[] {
  const anchor = rule.gregorianAnchor;
  if (anchor === null) return [];
  const found: DayKey[] = [];
  for (let year = parseDayKey(from)[0]; year <= SUPPORTED_YEARS.upper && found.length < count; year++) {
    const target = yearlyTarget(anchor, year);
    if (target >= from) found.push(target);
  }
  return found;
}
