/**
 * The occurrence days of an event's repeat rule within a window of days.
 * Candidates come in ascending order and the expansion ends at the first one
 * past its limit or once `max` days were taken, so its cost is bounded by the
 * window and by `max`, never by how long ago the series began.
 */
import {
  addDays,
  dayKeyFromNumber,
  dayNumber,
  daysBetween,
  daysInMonth,
  formatDayKey,
  parseDayKey,
  type DayKey,
} from "../calendar-core/dayKey";
import type { ScheduleEvent } from "./scheduleEvent";

type RepeatFields = Pick<ScheduleEvent, "start" | "recurrence" | "excludedDates" | "repeatUntil">;

/** Occurrence days from `from` to `from` + `days` inclusive, ascending, at most `max`. */
export function expandOccurrences(event: RepeatFields, from: DayKey, days: number, max: number): DayKey[] {
  const { start, excludedDates, repeatUntil } = event;
  const windowEnd = addDays(days, from);
  const limit = repeatUntil !== null && repeatUntil < windowEnd ? repeatUntil : windowEnd;
  const found: DayKey[] = [];

  /** Takes a candidate when it belongs; false once the expansion is over. */
  const accept = (day: DayKey): boolean => {
    if (day > limit) return false;
    if (day >= from && day >= start && !excludedDates.includes(day)) found.push(day);
    return found.length < max;
  };

  switch (event.recurrence) {
    case "none":
    case "custom":
      accept(start);
      break;
    case "daily":
    case "weekly":
      expandByStep(event.recurrence === "daily" ? 1 : 7, start, from, accept);
      break;
    case "monthly":
      expandMonthly(start, from, windowEnd, accept);
      break;
    case "yearly":
      expandYearly(start, from, windowEnd, accept);
      break;
  }
  return found;
}

function expandByStep(step: number, start: DayKey, from: DayKey, accept: (day: DayKey) => boolean): void {
  const startNumber = dayNumber(start);
  const fromNumber = dayNumber(from);
  // Jump straight to the last step that does not pass `from`.
  let candidate = startNumber + Math.max(0, Math.floor((fromNumber - startNumber) / step)) * step;
  while (candidate < fromNumber || candidate < startNumber) candidate += step;
  while (accept(dayKeyFromNumber(candidate))) candidate += step;
}

function expandMonthly(start: DayKey, from: DayKey, windowEnd: DayKey, accept: (day: DayKey) => boolean): void {
  const [startYear, startMonth, day] = parseDayKey(start);
  const [fromYear, fromMonth] = parseDayKey(from);
  const [endYear, endMonth] = parseDayKey(windowEnd);
  const lastMonthIndex = endYear * 12 + endMonth - 1;
  const firstOffset = Math.max(0, (fromYear - startYear) * 12 + (fromMonth - startMonth) - 1);
  for (let index = startYear * 12 + startMonth - 1 + firstOffset; index <= lastMonthIndex; index++) {
    const year = Math.floor(index / 12);
    const month = (index % 12) + 1;
    // A month without the day is passed over: a series on the 31st never moves to the 30th.
    if (day > daysInMonth(year, month)) continue;
    if (!accept(formatDayKey(year, month, day))) return;
  }
}

function expandYearly(start: DayKey, from: DayKey, windowEnd: DayKey, accept: (day: DayKey) => boolean): void {
  const [startYear, month, day] = parseDayKey(start);
  const [fromYear] = parseDayKey(from);
  const [endYear] = parseDayKey(windowEnd);
  for (let year = Math.max(startYear, fromYear - 1); year <= endYear + 1; year++) {
    // 29 February occurs only in leap years.
    if (day > daysInMonth(year, month)) continue;
    if (!accept(formatDayKey(year, month, day))) return;
  }
}

/** Days from `start` to `end`, never below 0. */
export function eventSpan(event: Pick<ScheduleEvent, "start" | "end">): number {
  return Math.max(0, daysBetween(event.start, event.end));
}

/** Only local events with a real repeat rule ("custom" has no settings and acts as none) expand. */
export function isRepeatingLocalEvent(event: Pick<ScheduleEvent, "source" | "recurrence">): boolean {
  return event.source === "local" && event.recurrence !== "none" && event.recurrence !== "custom";
}

/** The series' copy for one occurrence: same id and fields, the span moved to `day`. */
export function shiftEventToOccurrence(event: ScheduleEvent, day: DayKey): ScheduleEvent {
  return { ...event, start: day, end: addDays(eventSpan(event), day) };
}
