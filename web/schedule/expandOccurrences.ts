/**
 * The occurrence days of an event's repeat rule within a window of days.
 * Candidates come in ascending order and the expansion ends at the first one
 * past its limit or once `max` days were taken, so its cost is bounded by the
 * window and by `max`, never by how long ago the series began.
 */
import { addDays, dayKeyFromNumber, dayNumber, type DayKey } from "../calendar-core/dayKey";
import type { ScheduleEvent } from "./scheduleEvent";
import { eventSpan, seriesDays, seriesOf } from "./seriesDays";

type RepeatFields = Pick<ScheduleEvent, "start" | "end" | "recurrence" | "excludedDates" | "repeatUntil">;

/** Occurrence days from `from` to `from` + `days` inclusive, ascending, at most `max`. */
export function expandOccurrences(event: RepeatFields, from: DayKey, days: number, max: number): DayKey[] {
  if (event.recurrence === "none" || event.recurrence === "custom") {
    const { start, excludedDates, repeatUntil } = event;
    const inWindow = start >= from && start <= addDays(days, from) && (repeatUntil === null || start <= repeatUntil);
    return inWindow && !excludedDates.includes(start) ? [start] : [];
  }
  const first = dayNumber(from);
  return seriesDays(seriesOf(event), first, first + days, max).map(dayKeyFromNumber);
}

/** Only local events with a real repeat rule ("custom" has no settings and acts as none) expand. */
export function isRepeatingLocalEvent(event: Pick<ScheduleEvent, "source" | "recurrence">): boolean {
  return event.source === "local" && event.recurrence !== "none" && event.recurrence !== "custom";
}

/**
 * The series' copy for one occurrence: same id and fields, the span moved to
 * `day`; `end`, the occurrence's last day, when the caller knows it already.
 */
export function shiftEventToOccurrence(event: ScheduleEvent, day: DayKey, end = addDays(eventSpan(event), day)): ScheduleEvent {
  return { ...event, start: day, end };
}
