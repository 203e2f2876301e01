/** The records of the golden export file (archive.golden.json), shared by the unit test and the export journey. */
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";

/** The golden file's export time, with milliseconds the file cuts off. */
export const GOLDEN_TIME = Date.UTC(2025, 0, 29, 3, 4, 5, 678);

export const goldenEvent: ScheduleEvent = {
  id: "E1", source: "local", title: "Dentist 🦷", start: "2025-03-03", end: "2025-03-03", recurrence: "weekly",
  excludedDates: ["2025-03-17", "2025-03-10"], repeatUntil: "2025-06-30", category: "personal",
  isAllDay: false, startMinutes: 630, endMinutes: 690, timeZoneID: "Asia/Taipei", alarmOffsetMinutes: 15, _mtime: GOLDEN_TIME,
};

export const goldenReminder: ReminderRule = {
  id: "R1", kind: "birthday", title: "Mum", usesLunarCalendar: true, lunarMonth: 6, lunarDay: 30, isLeapMonth: true,
  leapFallback: "skipYear", shortMonthFallback: "lastDayOfMonth", gregorianAnchor: null, leadDays: 3,
  triggerTimeMinutes: 480, isEnabled: true,
};

/** The golden file's lists: a second event without a category, excluded dates or a change time. */
export const goldenEvents: ScheduleEvent[] = [
  goldenEvent,
  { ...goldenEvent, id: "E2", category: null as never, excludedDates: [], _mtime: undefined },
];
export const goldenReminders: ReminderRule[] = [goldenReminder];
