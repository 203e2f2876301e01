import type { ScheduleEvent } from "../scheduleEvent";
import { planEventAlarms } from "./eventAlarms";
import { useDeviceZone } from "./testZone";

const event = (fields: Partial<ScheduleEvent>): ScheduleEvent => ({
  id: "E",
  source: "local",
  title: "Trip",
  start: "2026-03-08",
  end: "2026-03-08",
  recurrence: "none",
  excludedDates: [],
  repeatUntil: null,
  category: "personal",
  isAllDay: true,
  startMinutes: 540,
  timeZoneID: null,
  alarmOffsetMinutes: 1440,
  ...fields,
});

const BASE = Date.parse("2026-03-01T00:00:00Z");
const dueAt = (fields: Partial<ScheduleEvent>) => planEventAlarms([event(fields)], BASE, 540).map((alarm) => alarm.fireAt);

type Case = [string, Partial<ScheduleEvent>, string];

// Leads of whole days keep the wall-clock time on the earlier day; leads in minutes stay exact instants.
describe.each<[string, Case[]]>([
  [
    "America/New_York",
    [
      ["all-day, 1 day before the spring change", { start: "2026-03-08", end: "2026-03-08" }, "2026-03-07T09:00:00-05:00"],
      ["all-day, 1 day before the autumn change", { start: "2026-11-01", end: "2026-11-01" }, "2026-10-31T09:00:00-04:00"],
      ["timed, 2 days across the change", { start: "2026-03-09", end: "2026-03-09", isAllDay: false, startMinutes: 600, alarmOffsetMinutes: 2880 }, "2026-03-07T10:00:00-05:00"],
      ["timed, 2 hours across the change", { isAllDay: false, startMinutes: 210, alarmOffsetMinutes: 120 }, "2026-03-08T00:30:00-05:00"],
      ["all-day, 25 hours across the change", { alarmOffsetMinutes: 1500 }, "2026-03-07T07:00:00-05:00"],
      ["in London's zone, 1 day before its spring change", { start: "2026-03-29", end: "2026-03-29", isAllDay: false, startMinutes: 600, timeZoneID: "Europe/London" }, "2026-03-28T10:00:00Z"],
    ],
  ],
  [
    "Europe/London",
    [
      ["all-day, 1 day before the spring change", { start: "2026-03-29", end: "2026-03-29" }, "2026-03-28T09:00:00Z"],
      ["all-day, 1 day before the autumn change", { start: "2026-10-25", end: "2026-10-25" }, "2026-10-24T09:00:00+01:00"],
      ["timed, 1 hour before on the autumn change", { start: "2026-10-25", end: "2026-10-25", isAllDay: false, startMinutes: 600, alarmOffsetMinutes: 60 }, "2026-10-25T09:00:00Z"],
    ],
  ],
])("alarms on the days the clocks change, the device in %s", (zone, cases) => {
  useDeviceZone(zone);
  it.each(cases)("%s", (_, fields, due) => {
    expect(dueAt(fields)).toEqual([Date.parse(due)]);
  });
});
