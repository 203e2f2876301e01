/** The schedule list's order, kept while its records, day and lunar table stay the same. */
import type { DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import { scheduleOrderSteps, updatedScheduleOrder, type ScheduleOrder } from "../../schedule/scheduleList";
import { finishingRuns, sameInputs } from "../../shared/idleSlices";

interface Kept {
  readonly inputs: readonly unknown[];
  readonly order: ScheduleOrder;
}

/**
 * The tab's screen is made afresh on every visit and draws first without the
 * lunar table, then with it: the last order of each outlives the screen, so
 * opening the tab again with unchanged records orders nothing (the shell
 * makes it ahead, see backgroundDuties), and a save brings it up to the
 * changed events instead of ordering every record again.
 */
const kept = new Map<"withTable" | "withoutTable", Kept>();

/** Made ahead in idle time; an open while that run is under way finishes it. */
const orders = finishingRuns(orderSteps);

export function sharedScheduleOrder(
  events: readonly ScheduleEvent[],
  reminders: readonly ReminderRule[],
  today: DayKey,
  lunarTable: LunarMonthTable | null,
): ScheduleOrder {
  return orders.now(events, reminders, today, lunarTable);
}

/**
 * `sharedScheduleOrder` as a run of steps, for making it ahead in idle time:
 * ordering every record at once outlasts several frames. Until it is over,
 * `sharedScheduleOrder` for the same records finishes this run.
 */
export const sharedScheduleOrderSteps = orders.steps;

function* orderSteps(
  events: readonly ScheduleEvent[],
  reminders: readonly ReminderRule[],
  today: DayKey,
  lunarTable: LunarMonthTable | null,
): Generator<void, ScheduleOrder, void> {
  const inputs = [events, reminders, today, lunarTable];
  const slot = lunarTable ? "withTable" : "withoutTable";
  const found = kept.get(slot);
  if (found && sameInputs(inputs, found.inputs)) return found.order;
  // Only the events changed (a save): the kept order is brought up to them.
  const onlyEvents = found && inputs.every((input, i) => i === 0 || input === found.inputs[i]);
  const order = (onlyEvents && updatedScheduleOrder(found.order, events, today)) || (yield* scheduleOrderSteps(events, reminders, today, lunarTable));
  kept.set(slot, { inputs, order });
  return order;
}
