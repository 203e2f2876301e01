/**
 * The occurrences of a repeating event on day numbers: the one statement of
 * the repeat rule, read by long lists and ranges directly and by
 * `expandOccurrences` for day keys.
 */
import { civilFromDays, dayNumber, daysBetween, daysFromCivil, daysInMonth, parseDayKey, type DayKey } from "../calendar-core/dayKey";
import type { ScheduleEvent } from "./scheduleEvent";

/** The last day an event covers, as a key: an end before the start counts as a one-day span. */
export function lastDayOf(event: Pick<ScheduleEvent, "start" | "end">): DayKey {
  return event.end > event.start ? event.end : event.start;
}

/** Days from `start` to `end`, never below 0. */
export function eventSpan(event: Pick<ScheduleEvent, "start" | "end">): number {
  return Math.max(0, daysBetween(event.start, event.end));
}

/** A series, with what its occurrences are found from. */
export interface Series {
  readonly recurrence: "daily" | "weekly" | "monthly" | "yearly";
  readonly span: number;
  readonly start: number;
  /** The start's year, month and day. */
  readonly date: readonly [number, number, number];
  readonly until: number;
  readonly excluded: ReadonlySet<number>;
}

/** The series of a repeating local event (see `isRepeatingLocalEvent`). */
export function seriesOf(
  event: Pick<ScheduleEvent, "start" | "end" | "recurrence" | "excludedDates" | "repeatUntil">,
): Series {
  // The start read once: a start makes the series of every repeating record.
  const date = parseDayKey(event.start);
  const start = daysFromCivil(date[0], date[1], date[2]);
  return {
    recurrence: event.recurrence as Series["recurrence"],
    span: Math.max(0, dayNumber(event.end) - start),
    start,
    date,
    until: event.repeatUntil === null ? Number.POSITIVE_INFINITY : dayNumber(event.repeatUntil),
    excluded: new Set(event.excludedDates.map(dayNumber)),
  };
}

/**
 * The first days (day numbers, ascending, at most `max`) of a series'
 * occurrences that touch `first` to `last`, as `eventsInRange` finds them:
 * the occurrences from `first` less the span to `last`.
 */
export function seriesTouching(series: Series, first: number, last: number, max = Number.POSITIVE_INFINITY): number[] {
  return seriesDays(series, first - series.span, last, max);
}

/**
 * The occurrence days (day numbers, ascending, at most `max`) from `from` to
 * `to` inclusive: none before the start, after the repeat end or on an
 * excluded day; a month without the start's day (the 31st, 29 February) has
 * none.
 */
export function seriesDays(series: Series, from: number, to: number, max = Number.POSITIVE_INFINITY): number[] {
  const { start, until, excluded } = series;
  const first = Math.max(from, start);
  const stop = Math.min(to, until);
  const found: number[] = [];
  /** Takes a candidate when it belongs; false once enough were taken. */
  const take = (day: number) => {
    if (day >= first && day <= stop && !excluded.has(day)) found.push(day);
    return found.length < max;
  };
  if (stop < first) return found;
  if (series.recurrence === "daily" || series.recurrence === "weekly") {
    const step = series.recurrence === "daily" ? 1 : 7;
    for (let day = start + Math.ceil((first - start) / step) * step; day <= stop; day += step) if (!take(day)) break;
    return found;
  }
  const [, startMonth, startDay] = series.date;
  const [fromYear, fromMonth] = civilFromDays(first);
  const [lastYear, lastMonth] = civilFromDays(stop);
  for (let index = fromYear * 12 + fromMonth - 1; index <= lastYear * 12 + lastMonth - 1; index++) {
    const year = Math.floor(index / 12);
    const month = (index % 12) + 1;
    if (series.recurrence === "yearly" && month !== startMonth) continue;
    if (startDay <= daysInMonth(year, month) && !take(daysFromCivil(year, month, startDay))) break;
  }
  return found;
}
