/** Complete records for tests, each field overridable; ids are short since nothing here checks their form. */
import type { ReminderRule } from "../reminderRule";
import type { ScheduleEvent } from "../scheduleEvent";

/** A timed one-off event on Monday 2025-03-03, 09:00 to 10:00 in Taipei. */
export const sampleEvent = (fields: Partial<ScheduleEvent> = {}): ScheduleEvent => ({
  id: "E",
  source: "local",
  title: "Standup",
  start: "2025-03-03",
  end: "2025-03-03",
  recurrence: "none",
  excludedDates: [],
  repeatUntil: null,
  category: "work",
  isAllDay: false,
  startMinutes: 540,
  endMinutes: 600,
  timeZoneID: "Asia/Taipei",
  alarmOffsetMinutes: 15,
  ...fields,
});

/** A Gregorian birthday on 4 May, on the day at 09:00. */
export const sampleRule = (fields: Partial<ReminderRule> = {}): ReminderRule => ({
  id: "R",
  kind: "birthday",
  title: "Mum",
  usesLunarCalendar: false,
  lunarMonth: 1,
  lunarDay: 1,
  isLeapMonth: false,
  leapFallback: "sameDayInNormalMonth",
  shortMonthFallback: "lastDayOfMonth",
  gregorianAnchor: "1960-05-04",
  leadDays: 0,
  triggerTimeMinutes: 540,
  isEnabled: true,
  ...fields,
});
