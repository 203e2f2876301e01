import type { DayKey } from "../calendar-core/dayKey";
import type { LeapFallback, ShortMonthFallback } from "../calendar-core/lunarAnniversary";
import { newRecordId } from "./recordId";
import type { ReminderKind } from "./valueLists";

/**
 * A yearly date on the lunar or the Gregorian calendar, or a one-time
 * countdown, with its advance notice and notification time. "lunarRecurring"
 * is always lunar and "countdown" always Gregorian; birthdays and anniversaries
 * follow `usesLunarCalendar`. Fields the chosen calendar does not use keep
 * their values and are ignored. Fields are in the order the store writes them.
 */
export interface ReminderRule {
  /** An upper-case UUID. */
  readonly id: string;
  readonly kind: ReminderKind;
  readonly title: string;
  /** True: the date is `lunarMonth`/`lunarDay`; false: `gregorianAnchor`. */
  readonly usesLunarCalendar: boolean;
  /** 1–12. */
  readonly lunarMonth: number | null;
  /** 1–30. */
  readonly lunarDay: number | null;
  /** The rule names the leap month of `lunarMonth`. */
  readonly isLeapMonth: boolean;
  readonly leapFallback: LeapFallback;
  readonly shortMonthFallback: ShortMonthFallback;
  /** A Gregorian rule's date (its month and day repeat; its year plays no part) or a countdown's target. */
  readonly gregorianAnchor: DayKey | null;
  /** Days of advance notice, 0–365: the notification fires this many days before the target. */
  readonly leadDays: number;
  /** Local minutes after midnight of the notification, 0–1439. */
  readonly triggerTimeMinutes: number;
  /** False pauses notifications only: the reminder still lists and marks the calendar. */
  readonly isEnabled: boolean;
  readonly _mtime?: number;
}

/** A new reminder; the schedule screen passes the settings' default lead days and trigger time. */
export function newReminderRule(leadDays: number, triggerTimeMinutes: number): ReminderRule {
  return {
    id: newRecordId(),
    kind: "lunarRecurring",
    title: "",
    usesLunarCalendar: true,
    lunarMonth: 1,
    lunarDay: 1,
    isLeapMonth: false,
    leapFallback: "sameDayInNormalMonth",
    shortMonthFallback: "lastDayOfMonth",
    gregorianAnchor: null,
    leadDays,
    triggerTimeMinutes,
    isEnabled: true,
  };
}
