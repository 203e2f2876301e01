/**
 * The value lists and limits that bound the fields of events and reminders,
 * one definition each; editors, sync and import all read them from here. The
 * reminders' lead-day choices are a settings list too and live with the
 * settings (`LEAD_DAY_OPTIONS` in words/valueLists).
 */
import type { LeapFallback, ShortMonthFallback } from "../calendar-core/lunarAnniversary";

/** Every repeat value a stored event may carry. */
export const RECURRENCE_VALUES = ["none", "daily", "weekly", "monthly", "yearly", "custom"] as const;
export type Recurrence = (typeof RECURRENCE_VALUES)[number];

/** The editor's repeat choices; "custom" is offered only to an event that already has it. */
export const RECURRENCE_OPTIONS = ["none", "daily", "weekly", "monthly", "yearly"] as const satisfies readonly Recurrence[];

export const EVENT_CATEGORIES = ["daily", "personal", "work", "meeting", "other"] as const;
export type EventCategory = (typeof EVENT_CATEGORIES)[number];

/** Alarm offsets offered by the editor, in minutes before the start. */
export const ALARM_OFFSET_OPTIONS = [0, 5, 15, 30, 60, 1440] as const;

/** Also the order of the reminder editor's kind choices. */
export const REMINDER_KINDS = ["lunarRecurring", "birthday", "anniversary", "countdown"] as const;
export type ReminderKind = (typeof REMINDER_KINDS)[number];

/** What a lunar year without the rule's leap month does (the resolver defines the values). */
export const LEAP_FALLBACKS = ["sameDayInNormalMonth", "skipYear"] as const satisfies readonly LeapFallback[];

/** What a lunar month shorter than the rule's day does. */
export const SHORT_MONTH_FALLBACKS = ["lastDayOfMonth", "skipYear"] as const satisfies readonly ShortMonthFallback[];

/** Editors count UTF-16 code units; sync and import count code points. */
export const MAX_REMINDER_TITLE_LENGTH = 60;
export const MAX_EVENT_TITLE_LENGTH = 200;
