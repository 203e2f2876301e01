/**
 * The day the calendar shows as selected, kept by the shell so that it
 * outlives the calendar tab (the error report names it). Today until the
 * calendar selects one in this run.
 */
import { todayString, type DayKey } from "../calendar-core/dayKey";
import { createStore } from "../shared/store";

const viewedDay = createStore<DayKey | null>(null);

export function getViewedDay(): DayKey {
  return viewedDay.get() ?? todayString();
}

export function setViewedDay(day: DayKey): void {
  if (viewedDay.get() !== day) viewedDay.set(day);
}
