/** The days of a range that carry a dot for the user's events and reminders. */
import { addDays, type DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { eventsInRange } from "../../schedule/eventsInRange";
import { reminderOccurrences } from "../../schedule/reminderDates";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";

/** How many coming occurrences of each reminder the calendar marks. */
export const REMINDER_DOTS = 3;

/**
 * Every day from `first` to `last` that an event occurrence covers (a span of
 * days is marked on each of its days, as the day page lists it on each), and
 * the next occurrences of every reminder, enabled or not, that fall in the
 * range. Lunar reminders count only once `lunar` is loaded.
 */
export function daysWithItems(
  events: readonly ScheduleEvent[],
  reminders: readonly ReminderRule[],
  lunar: LunarMonthTable | null,
  first: DayKey,
  last: DayKey,
): Set<DayKey> {
  const days = new Set<DayKey>();
  for (const event of eventsInRange(events, first, last)) {
    const end = event.end > event.start ? event.end : event.start;
    const stop = end < last ? end : last;
    for (let day = event.start > first ? event.start : first; day <= stop; day = addDays(1, day)) days.add(day);
  }
  for (const rule of reminders) {
    for (const day of reminderOccurrences(rule, first, REMINDER_DOTS, lunar)) {
      if (day <= last) days.add(day);
    }
  }
  return days;
}
