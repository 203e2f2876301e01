/** The views of events that screens and planners read: a range of days, and the schedule list. */
import {
  LAST_SUPPORTED_DAY,
  addDays,
  dayKeyFromNumber,
  dayNumber,
  daysBetween,
  type DayKey,
  type DayNumber,
} from "../calendar-core/dayKey";
import { expandOccurrences, isRepeatingLocalEvent, shiftEventToOccurrence } from "./expandOccurrences";
import type { ScheduleEvent } from "./scheduleEvent";
import { eventSpan, lastDayOf, seriesOf, seriesTouching } from "./seriesDays";

/** The days ahead that the schedule list shows of a repeating event. */
export const UPCOMING_WINDOW_DAYS = 30;

const LAST_SUPPORTED_DAY_NUMBER = dayNumber(LAST_SUPPORTED_DAY);

/**
 * The events whose days touch `first` to `last` inclusive, in list order; a
 * repeating event gives one copy per occurrence, moved to its day.
 */
export function eventsInRange(events: readonly ScheduleEvent[], first: DayKey, last: DayKey): ScheduleEvent[] {
  if (first > last) return [];
  const result: ScheduleEvent[] = [];
  for (const event of events) {
    if (!isRepeatingLocalEvent(event)) {
      // Starting from `first` − span to `last` is ending on or after `first`;
      // as text comparisons this costs no date arithmetic per event.
      if (lastDayOf(event) >= first && event.start <= last) result.push(event);
      continue;
    }
    for (const day of occurrencesTouching(event, first, last)) result.push(shiftEventToOccurrence(event, day));
  }
  return result;
}

/** The first days of a series' occurrences that touch `first` to `last`, ascending. */
function occurrencesTouching(event: ScheduleEvent, first: DayKey, last: DayKey): DayKey[] {
  // A series that starts after the range has nothing in it (and costs nothing).
  if (event.start > last) return [];
  // An occurrence that began up to its span before `first` still touches the range.
  const windowStart = addDays(-eventSpan(event), first);
  const days = daysBetween(windowStart, last);
  return expandOccurrences(event, windowStart, days, days + 1);
}

/**
 * The day numbers of the schedule list's entries of one event: a one-off
 * event's start, past ones included; of a series the occurrences running on
 * `today` or starting within the window, or else its next occurrence; nothing
 * of a series that has ended.
 */
export function upcomingOccurrenceNumbers(event: ScheduleEvent, today: DayNumber): number[] {
  if (!isRepeatingLocalEvent(event)) return [dayNumber(event.start)];
  const series = seriesOf(event);
  const near = seriesTouching(series, today, today + UPCOMING_WINDOW_DAYS);
  if (near.length > 0) return near;
  // Starting on or after today: touching from today plus the span.
  return seriesTouching(series, today + series.span, LAST_SUPPORTED_DAY_NUMBER, 1);
}

/** The schedule list's entries of every event, each series' occurrences moved to their days. */
export function upcomingEventOccurrences(events: readonly ScheduleEvent[], today: DayKey): ScheduleEvent[] {
  const todayNumber = dayNumber(today);
  return events.flatMap((event) =>
    isRepeatingLocalEvent(event)
      ? upcomingOccurrenceNumbers(event, todayNumber).map((day) => shiftEventToOccurrence(event, dayKeyFromNumber(day)))
      : [event],
  );
}
