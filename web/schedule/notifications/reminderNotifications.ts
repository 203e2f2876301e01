/** Notification candidates of reminders: each enabled rule's next firings at its trigger time. */
import { addDays, todayString, type DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { reminderFireDates } from "../reminderDates";
import type { ReminderRule } from "../reminderRule";
import { notificationCandidate, sortByDueTime, type NotificationCandidate } from "./notificationCandidate";
import { zonedWallTimeToEpoch } from "./zonedWallTime";

/** Firings planned per rule. */
const REMINDER_FIRINGS = 3;

/** A `DayKey` as the text the notification body shows. */
export type DateText = (day: DayKey) => string;

/** Whether the rule's fire days are read from the region's lunar table. */
export const readsLunarTable = (rule: ReminderRule) => rule.kind !== "countdown" && rule.usesLunarCalendar;

/**
 * Candidates in due order, keyed "<rule id>@<fire day>", titled with the rule's
 * title, the body naming the target day. Fire days from yesterday on are
 * planned, so a firing due late yesterday is still caught up after a restart
 * past midnight; the check decides whether it is recent enough to show. Lunar
 * rules wait for the region's lunar table.
 */
export function planReminderNotifications(
  rules: readonly ReminderRule[],
  lunarTable: LunarMonthTable | null | undefined,
  dateText: DateText,
  today: DayKey = todayString(),
): NotificationCandidate[] {
  const candidates: NotificationCandidate[] = [];
  for (const rule of rules) candidates.push(...reminderCandidates(rule, lunarTable, dateText, today));
  return sortByDueTime(candidates);
}

/** One rule's candidates (see `planReminderNotifications`), in fire-day order. */
export function reminderCandidates(
  rule: ReminderRule,
  lunarTable: LunarMonthTable | null | undefined,
  dateText: DateText,
  today: DayKey,
): NotificationCandidate[] {
  if (!rule.isEnabled || (readsLunarTable(rule) && !lunarTable)) return [];
  // Fire days come strictly after `from`.
  const from = addDays(-2, today);
  return reminderFireDates(rule, from, REMINDER_FIRINGS, lunarTable).map((firing) =>
    notificationCandidate(`${rule.id}@${firing.fireDate}`, zonedWallTimeToEpoch(firing.fireDate, rule.triggerTimeMinutes), {
      title: rule.title,
      body: dateText(firing.target),
    }),
  );
}
