/**
 * A reminder's next target days (occurrences, for lists and the calendar) and
 * its next fire days (target minus the advance notice, for notifications and
 * validation). Lunar rules need the region's lunar month table and yield
 * nothing without it; Gregorian rules and countdowns never read it.
 */
import { addDays, type DayKey } from "../calendar-core/dayKey";
import type { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import { gregorianYearlyFires, gregorianYearlyOccurrences, type TargetAndFire } from "./gregorianReminderDates";
import { lunarYearlyFires, lunarYearlyOccurrences } from "./lunarReminderDates";
import type { ReminderRule } from "./reminderRule";

/** One planned notification of a rule. */
export interface ReminderFiring {
  readonly ruleId: string;
  readonly target: DayKey;
  /** `target` minus the rule's lead days. */
  readonly fireDate: DayKey;
  readonly triggerTimeMinutes: number;
}

/** A Gregorian rule always yields up to this many firings, whatever count is asked. */
const GREGORIAN_FIRINGS = 3;

/** A countdown fires once, `leadDays` before its anchor, whatever its calendar flag says. */
function countdownFires(rule: ReminderRule, from: DayKey): TargetAndFire[] {
  const target = rule.gregorianAnchor;
  if (target === null) return [];
  const fireDate = addDays(-rule.leadDays, target);
  return fireDate > from ? [{ target, fireDate }] : [];
}

/** The rule's next firings in ascending order, every fire day strictly after `from`. */
export function reminderFireDates(
  rule: ReminderRule,
  from: DayKey,
  count: number,
  lunarTable?: LunarMonthTable | null,
): ReminderFiring[] {
  let pairs: TargetAndFire[];
  if (rule.kind === "countdown") {
    pairs = countdownFires(rule, from);
  } else if (!rule.usesLunarCalendar) {
    pairs = gregorianYearlyFires(rule, from, GREGORIAN_FIRINGS);
  } else {
    pairs = lunarTable ? lunarYearlyFires(rule, from, count, lunarTable) : [];
  }
  return pairs.map(({ target, fireDate }) => ({
    ruleId: rule.id,
    target,
    fireDate,
    triggerTimeMinutes: rule.triggerTimeMinutes,
  }));
}

/** The rule's next target days in ascending order, each on or after `from`; the notice plays no part. */
export function reminderOccurrences(
  rule: ReminderRule,
  from: DayKey,
  count: number,
  lunarTable?: LunarMonthTable | null,
): DayKey[] {
  if (rule.kind === "countdown") {
    const target = rule.gregorianAnchor;
    return target !== null && target >= from ? [target] : [];
  }
  if (!rule.usesLunarCalendar) return gregorianYearlyOccurrences(rule, from, count);
  return lunarTable ? lunarYearlyOccurrences(rule, from, count, lunarTable) : [];
}
