import { alarmLabel, eventTimeLabel, formatMinutes, parseTimeInput } from "./timeLabels";
import type { ScheduleEvent } from "./scheduleEvent";

it.each([
  [0, "00:00"],
  [540, "09:00"],
  [1439, "23:59"],
])("formatMinutes(%i) is %s", (minutes, text) => {
  expect(formatMinutes(minutes)).toBe(text);
});

it.each([
  ["7:5", 425],
  ["09:30", 570],
  ["25:00", 1500],
  ["", null],
  ["9", null],
  ["9:", null],
  ["x:30", null],
])("parseTimeInput(%j) is %s", (text, minutes) => {
  expect(parseTimeInput(text)).toBe(minutes);
});

it.each([
  [0, "At time of event"],
  [5, "5 min before"],
  [15, "15 min before"],
  [30, "30 min before"],
  [60, "1 hour before"],
  [1440, "1 day before"],
])("alarmLabel of %i minutes", (offset, text) => {
  expect(alarmLabel("en", offset)).toBe(text);
});

it.each<[Partial<ScheduleEvent>, string | null]>([
  [{ isAllDay: false, startMinutes: 615 }, "10:15"],
  [{ isAllDay: false }, "09:00"],
  [{ isAllDay: true, startMinutes: 615 }, null],
  [{ startMinutes: 615 }, null],
])("eventTimeLabel of %j is %s", (fields, label) => {
  expect(eventTimeLabel(fields as ScheduleEvent)).toBe(label);
});
