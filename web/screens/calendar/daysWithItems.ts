/** The days of a range that carry a dot for the user's events and reminders. */
import type { DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { occurrenceIndexFor } from "../../schedule/occurrenceIndex";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";

/**
 * Every day from `first` to `last` that an event occurrence covers (a span of
 * days is marked on each of its days, as the day page lists it on each), and
 * the occurrences of every reminder, enabled or not, that fall in the range.
 * Lunar reminders count only once `lunar` is loaded. The answer comes from the
 * records' shared index, so a range asked for again costs a lookup.
 */
export function daysWithItems(
  events: readonly ScheduleEvent[],
  reminders: readonly ReminderRule[],
  lunar: LunarMonthTable | null,
  first: DayKey,
  last: DayKey,
): ReadonlySet<DayKey> {
  return occurrenceIndexFor(events, reminders, lunar).daysWithItems(first, last);
}
