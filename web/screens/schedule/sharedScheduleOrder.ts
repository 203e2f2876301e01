/** The schedule list's order, kept while its records, day and lunar table stay the same. */
import type { DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import { scheduleOrder, type ScheduleOrder } from "../../schedule/scheduleList";

interface Kept {
  readonly inputs: readonly unknown[];
  readonly order: ScheduleOrder;
}

/**
 * The tab's screen is made afresh on every visit and draws first without the
 * lunar table, then with it: the last order of each outlives the screen, so
 * opening the tab again with unchanged records orders nothing.
 */
const kept = new Map<"withTable" | "withoutTable", Kept>();

export function sharedScheduleOrder(
  events: readonly ScheduleEvent[],
  reminders: readonly ReminderRule[],
  today: DayKey,
  lunarTable: LunarMonthTable | null,
): ScheduleOrder {
  const slot = lunarTable ? "withTable" : "withoutTable";
  const inputs = [events, reminders, today, lunarTable];
  const found = kept.get(slot);
  if (found && inputs.every((input, i) => input === found.inputs[i])) return found.order;
  const order = scheduleOrder(events, reminders, today, lunarTable);
  kept.set(slot, { inputs, order });
  return order;
}
