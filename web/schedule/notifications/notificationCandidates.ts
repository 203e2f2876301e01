/** The five sources merged into one list of candidates, earliest first. */
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import type { ReminderRule } from "../reminderRule";
import { astroNotifications, type AstroInput } from "./astroNotifications";
import { eventAlarmNotifications, type EventAlarmInput, type IsShown } from "./eventAlarms";
import { holidayNotifications, type HolidayInput } from "./holidayNotifications";
import { sortByDueTime, type NotificationCandidate } from "./notificationCandidate";
import { NOTIFICATION_CATCH_UP_MS } from "./notificationCheck";
import { planReminderNotifications, type DateText } from "./reminderNotifications";
import { solarTermNotifications, type SolarTermInput } from "./solarTermNotices";
import { localDateOf } from "./zonedWallTime";

/** What planning reads, in the order the shell passes it; a missing source contributes nothing. */
export interface NotificationInputs {
  readonly reminders: readonly ReminderRule[];
  /** The region's lunar month table; lunar reminders wait for it. */
  readonly lunarTable: LunarMonthTable | null | undefined;
  readonly dateText: DateText;
  readonly eventInput?: EventAlarmInput;
  readonly solarTermInput?: SolarTermInput;
  readonly astroInput?: AstroInput;
  readonly holidayInput?: HolidayInput;
}

/**
 * Reminders, event alarms (from the start of the catch-up window), solar
 * terms, sky events and holidays, in that order, then sorted stably by due
 * time so equal times keep the source order.
 */
export function notificationCandidates(inputs: NotificationInputs, now: number, isShown: IsShown): NotificationCandidate[] {
  const today = localDateOf(now);
  return sortByDueTime([
    ...planReminderNotifications(inputs.reminders, inputs.lunarTable, inputs.dateText, today),
    ...(inputs.eventInput ? eventAlarmNotifications(inputs.eventInput, now - NOTIFICATION_CATCH_UP_MS, now, isShown) : []),
    ...(inputs.solarTermInput ? solarTermNotifications(inputs.solarTermInput, today) : []),
    ...(inputs.astroInput ? astroNotifications(inputs.astroInput, today) : []),
    ...(inputs.holidayInput ? holidayNotifications(inputs.holidayInput, today) : []),
  ]);
}
