import type { DayKey } from "../calendar-core/dayKey";
import { deviceTimeZone } from "../astronomy/timeZones";
import { newRecordId } from "./recordId";
import type { ScheduleEvent } from "./scheduleEvent";

// Read once: a change of the system zone reaches new events at the next start.
const PAGE_TIME_ZONE = deviceTimeZone();

/** A new one-day event on `day` with the editor's defaults. */
export function newEvent(day: DayKey): ScheduleEvent {
  return {
    id: newRecordId(),
    source: "local",
    title: "",
    start: day,
    end: day,
    recurrence: "none",
    excludedDates: [],
    repeatUntil: null,
    category: "personal",
    isAllDay: false,
    startMinutes: 540,
    endMinutes: 600,
    timeZoneID: PAGE_TIME_ZONE,
    alarmOffsetMinutes: 15,
  };
}

/** An all-day event alarmed a day ahead, as the day finder adds a found day. */
export function newAllDayEvent(day: DayKey, title: string, notes: string): ScheduleEvent {
  return { ...newEvent(day), title, isAllDay: true, alarmOffsetMinutes: 1440, notes };
}
