/**
 * Event alarms: the next alarms of local events with an alarm, each due the
 * alarm's offset before its occurrence starts.
 */
import { addDays, type DayKey } from "../../calendar-core/dayKey";
import { expandOccurrences } from "../expandOccurrences";
import type { ScheduleEvent } from "../scheduleEvent";
import { notificationCandidate, type NotificationCandidate, type NotificationText } from "./notificationCandidate";
import { localDateOf, zonedWallTimeToEpoch } from "./zonedWallTime";

export const MAX_ALARMS_PER_EVENT = 3;
/** Occurrences are looked for from the day before the base day to this many days after it, plus one. */
export const ALARM_LOOKAHEAD_DAYS = 400;
export const MAX_EVENT_ALARMS = 10;
/** The most occurrences of one event examined per planning. */
const MAX_OCCURRENCES_EXAMINED = 800;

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
}

export interface EventAlarmInput {
  readonly events: readonly ScheduleEvent[];
  /** Minutes after local midnight at which all-day events start. */
  readonly triggerTime: number;
  readonly text: (alarm: EventAlarm) => NotificationText;
}

/** Whether a notification key was already shown. */
export type IsShown = (key: string) => boolean;

const byId = (a: EventAlarm, b: EventAlarm) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);

/**
 * The alarms due after `base`, earliest first (ties by id), at most three per
 * event and `cap` in all. Alarms already shown do not count towards the cap:
 * with the catch-up window behind `base`, today's shown alarms would otherwise
 * crowd out the next real one.
 */
export function planEventAlarms(
  events: readonly ScheduleEvent[],
  base: number,
  triggerMinutes: number,
  cap: number = MAX_EVENT_ALARMS,
  isShown: IsShown = () => false,
): EventAlarm[] {
  const first = addDays(-1, localDateOf(base));
  const alarms: EventAlarm[] = [];
  for (const event of events) {
    const offsetMinutes = event.alarmOffsetMinutes;
    const title = event.title.trim();
    if (event.source !== "local" || title === "" || typeof offsetMinutes !== "number" || offsetMinutes < 0) continue;
    const isAllDay = event.isAllDay ?? true;
    const startMinutes = event.startMinutes ?? 540;
    let kept = 0;
    for (const day of expandOccurrences(event, first, ALARM_LOOKAHEAD_DAYS + 1, MAX_OCCURRENCES_EXAMINED)) {
      // An all-day event starts at the trigger time of the device's day; its zone plays no part.
      const start = isAllDay
        ? zonedWallTimeToEpoch(day, triggerMinutes)
        : zonedWallTimeToEpoch(day, startMinutes, event.timeZoneID);
      const fireAt = start - offsetMinutes * 60_000;
      if (fireAt <= base) continue;
      alarms.push({ id: `event-${event.id}#${day}`, eventId: event.id, title, start: day, startMinutes, isAllDay, offsetMinutes, fireAt });
      if (++kept === MAX_ALARMS_PER_EVENT) break;
    }
  }
  return alarms
    .sort((a, b) => a.fireAt - b.fireAt || byId(a, b))
    .filter((alarm) => !isShown(alarm.id))
    .slice(0, cap);
}

export function eventAlarmNotifications(input: EventAlarmInput, base: number, isShown?: IsShown): NotificationCandidate[] {
  return planEventAlarms(input.events, base, input.triggerTime, MAX_EVENT_ALARMS, isShown).map((alarm) =>
    notificationCandidate(alarm.id, alarm.fireAt, input.text(alarm)),
  );
}
