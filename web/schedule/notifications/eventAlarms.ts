/**
 * Event alarms: the next alarms of local events with an alarm, each due the
 * alarm's offset before its occurrence starts.
 */
import { addDays, type DayKey } from "../../calendar-core/dayKey";
import { expandOccurrences } from "../expandOccurrences";
import type { ScheduleEvent } from "../scheduleEvent";
import { eventSpan } from "../seriesDays";
import { alarmReading } from "./lateAlarms";
import { notificationCandidate, type NotificationCandidate } from "./notificationCandidate";
import type { NotificationText } from "./notificationText";
import { localDateOf, zonedWallTimeToEpoch } from "./zonedWallTime";

export const MAX_ALARMS_PER_EVENT = 3;
/** Occurrences are looked for from the day before the base day to this many days after it, plus one. */
export const ALARM_LOOKAHEAD_DAYS = 400;
export const MAX_EVENT_ALARMS = 10;
/** The most occurrences of one event examined per planning. */
const MAX_OCCURRENCES_EXAMINED = 800;
const MINUTES_PER_DAY = 1440;

/** One alarm of one occurrence. */
export interface EventAlarm {
  /** "event-<event id>#<occurrence day>", the notification's key. */
  readonly id: string;
  readonly eventId: string;
  /** The event's title, trimmed. */
  readonly title: string;
  /** The occurrence day. */
  readonly start: DayKey;
  readonly startMinutes: number;
  readonly isAllDay: boolean;
  readonly offsetMinutes: number;
  /** Epoch milliseconds. */
  readonly fireAt: number;
  /**
   * Epoch milliseconds at which the occurrence is over: a timed one at its end,
   * an all-day one and one without length at the midnight after its last day.
   */
  readonly endsAt: number;
}

export interface EventAlarmInput {
  readonly events: readonly ScheduleEvent[];
  /** Minutes after local midnight at which all-day events start. */
  readonly triggerTime: number;
  /** The notification's text, with the lead ("15 min before") or, for an alarm shown late, without it. */
  readonly text: (alarm: EventAlarm, withLead: boolean) => NotificationText;
}

/** Whether a notification key was already shown. */
export type IsShown = (key: string) => boolean;
/** Whether an alarm is left out of the planning (already shown, or its event is over). */
export type IsDone = (alarm: EventAlarm) => boolean;

/** The planning order of alarms: earliest first, ties by id. */
export const byDueTimeAndId = (a: EventAlarm, b: EventAlarm) =>
  a.fireAt - b.fireAt || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);

/**
 * When the alarm of an occurrence starting at `startMinutes` on `day` (in
 * `zone`, or the device's) is due. A lead of whole days keeps the start's
 * wall-clock time on the earlier day, so a clock change in between does not
 * move it by an hour; a lead in minutes is that many minutes before the start.
 */
function alarmDueAt(
  day: DayKey,
  startMinutes: number,
  zone: string | null | undefined,
  offsetMinutes: number,
  startsAt: number,
): number {
  if (offsetMinutes > 0 && offsetMinutes % MINUTES_PER_DAY === 0) {
    return zonedWallTimeToEpoch(addDays(-offsetMinutes / MINUTES_PER_DAY, day), startMinutes, zone);
  }
  return startsAt - offsetMinutes * 60_000;
}

/**
 * When an occurrence that starts at `startsAt` on `day` is over. One that ends
 * no later than it starts (14:00–14:00, or a 14:00 event without an end time,
 * read as 10:00) is a moment, over at once; it counts as lasting to the end of
 * its last day, as an all-day one does, so an alarm at its time that a check
 * reaches a little late is still shown.
 */
function occurrenceEndsAt(event: ScheduleEvent, day: DayKey, isAllDay: boolean, startsAt: number): number {
  const lastDay = addDays(eventSpan(event), day);
  const endOfLastDay = () => zonedWallTimeToEpoch(addDays(1, lastDay), 0, null);
  if (isAllDay) return endOfLastDay();
  const endsAt = zonedWallTimeToEpoch(lastDay, event.endMinutes ?? 600, event.timeZoneID);
  return endsAt > startsAt ? endsAt : Math.max(startsAt, endOfLastDay());
}

/**
 * The alarms due after `base`, earliest first (ties by id), at most three per
 * event and `cap` in all. Alarms that are done (shown, or whose event is over)
 * do not count towards the cap: with the catch-up window behind `base`,
 * today's would otherwise crowd out the next real one.
 */
export function planEventAlarms(
  events: readonly ScheduleEvent[],
  base: number,
  triggerMinutes: number,
  cap: number = MAX_EVENT_ALARMS,
  isDone: IsDone = () => false,
): EventAlarm[] {
  const first = alarmsFirstDay(base);
  const alarms: EventAlarm[] = [];
  for (const event of events) alarms.push(...eventAlarmsFrom(event, first, base, triggerMinutes));
  return alarms
    .sort(byDueTimeAndId)
    .filter((alarm) => !isDone(alarm))
    .slice(0, cap);
}

/** The day occurrences are looked for from: the one before the base day. */
export const alarmsFirstDay = (base: number): DayKey => addDays(-1, localDateOf(base));

const NO_ALARMS: readonly EventAlarm[] = [];

/**
 * One event's alarms due after `base`, in occurrence order: those of its
 * first occurrences from `first` (see `alarmsFirstDay`), at most three.
 */
export function eventAlarmsFrom(event: ScheduleEvent, first: DayKey, base: number, triggerMinutes: number): readonly EventAlarm[] {
  const offsetMinutes = event.alarmOffsetMinutes;
  const title = event.title.trim();
  if (event.source !== "local" || title === "" || typeof offsetMinutes !== "number" || offsetMinutes < 0) return NO_ALARMS;
  const isAllDay = event.isAllDay ?? true;
  const startMinutes = event.startMinutes ?? 540;
  const alarms: EventAlarm[] = [];
  for (const day of expandOccurrences(event, first, ALARM_LOOKAHEAD_DAYS + 1, MAX_OCCURRENCES_EXAMINED)) {
    // An all-day event starts at the trigger time of the device's day; its zone plays no part.
    const [minutes, zone] = isAllDay ? [triggerMinutes, null] : [startMinutes, event.timeZoneID];
    const startsAt = zonedWallTimeToEpoch(day, minutes, zone);
    const fireAt = alarmDueAt(day, minutes, zone, offsetMinutes, startsAt);
    if (fireAt <= base) continue;
    const endsAt = occurrenceEndsAt(event, day, isAllDay, startsAt);
    alarms.push({ id: `event-${event.id}#${day}`, eventId: event.id, title, start: day, startMinutes, isAllDay, offsetMinutes, fireAt, endsAt });
    if (alarms.length === MAX_ALARMS_PER_EVENT) break;
  }
  // Most events have none: the one empty list is what is kept for them.
  return alarms.length > 0 ? alarms : NO_ALARMS;
}

/** Whether an alarm planned at `now` is left out: already shown, or its event over. */
export function alarmIsDone(isShown: IsShown, now: number): IsDone {
  return (alarm) => isShown(alarm.id) || alarmReading(alarm.fireAt, alarm.endsAt, now) === "ended";
}

/** An alarm's candidate: it carries the event's end and its plain text for a late showing. */
export function eventAlarmCandidate(input: EventAlarmInput, alarm: EventAlarm): NotificationCandidate {
  return notificationCandidate(alarm.id, alarm.fireAt, input.text(alarm, true), {
    endsAt: alarm.endsAt,
    plain: input.text(alarm, false),
  });
}

/**
 * The candidates of the alarms due after `base`, planned at `now`. Alarms
 * already shown or whose event is over are left out.
 */
export function eventAlarmNotifications(
  input: EventAlarmInput,
  base: number,
  now: number,
  isShown: IsShown = () => false,
): NotificationCandidate[] {
  return planEventAlarms(input.events, base, input.triggerTime, MAX_EVENT_ALARMS, alarmIsDone(isShown, now)).map(
    (alarm) => eventAlarmCandidate(input, alarm),
  );
}
