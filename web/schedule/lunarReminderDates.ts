/**
 * Target days of lunar yearly reminders: the rule resolved in successive lunar
 * years through the region's lunar month table, a year skipped by the rule's
 * fallbacks (or missing from the table) passed over.
 */
import { SUPPORTED_LUNAR_YEARS, addDays, type DayKey } from "../calendar-core/dayKey";
import { resolveLunarAnniversary } from "../calendar-core/lunarAnniversary";
import type { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import type { TargetAndFire } from "./gregorianReminderDates";
import type { ReminderRule } from "./reminderRule";

type LunarFields = Pick<
  ReminderRule,
  "lunarMonth" | "lunarDay" | "isLeapMonth" | "leapFallback" | "shortMonthFallback" | "leadDays"
>;

/** Up to `count` targets whose fire day is strictly after `from`; none when `from` lies outside the table. */
export function lunarYearlyFires(rule: LunarFields, from: DayKey, count: number, table: LunarMonthTable): TargetAndFire[] {
  const fromYear = table.lunarYearContaining(from);
  if (fromYear === null) return [];
  const found: TargetAndFire[] = [];
  // From the lunar year before: a long notice can make its date fire after `from`.
  const first = Math.max(fromYear - 1, SUPPORTED_LUNAR_YEARS.lower);
  for (let year = first; year <= SUPPORTED_LUNAR_YEARS.upper && found.length < count; year++) {
    const target = resolveLunarAnniversary(rule, year, table).date;
    if (target === null) continue;
    const fireDate = addDays(-rule.leadDays, target);
    if (fireDate > from) found.push({ target, fireDate });
  }
  return found;
}

/** Up to `count` targets on or after `from`; none when `from` lies outside the table. */
export function lunarYearlyOccurrences(rule: LunarFields, from: DayKey, count: number, table: LunarMonthTable): DayKey[] {
  const fromYear = table.lunarYearContaining(from);
  if (fromYear === null) return [];
  const found: DayKey[] = [];
  for (let year = fromYear; year <= SUPPORTED_LUNAR_YEARS.upper && found.length < count; year++) {
    const target = resolveLunarAnniversary(rule, year, table).date;
    if (target !== null && target >= from) found.push(target);
  }
  return found;
}
