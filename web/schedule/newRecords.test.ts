import { deviceTimeZone } from "../astronomy/timeZones";
import { newAllDayEvent, newEvent } from "./newEvent";
import { newReminderRule } from "./reminderRule";

// The stored text keeps fields in the order records are built, and change
// stamps compare that text, so the constructors' order is part of the format.
describe("new records", () => {
  it("builds an event in the stored field order, in the device's zone", () => {
    const event = newEvent("2025-03-01");
    expect(Object.keys(event)).toEqual([
      "id", "source", "title", "start", "end", "recurrence", "excludedDates", "repeatUntil", "category",
      "isAllDay", "startMinutes", "endMinutes", "timeZoneID", "alarmOffsetMinutes",
    ]);
    expect(event).toMatchObject({ start: "2025-03-01", end: "2025-03-01", timeZoneID: deviceTimeZone() });
  });

  it("adds a found day as an all-day event alarmed a day ahead, notes last", () => {
    const event = newAllDayEvent("2025-03-01", "Move house", "A good day");
    expect(event).toMatchObject({ title: "Move house", isAllDay: true, alarmOffsetMinutes: 1440, notes: "A good day" });
    expect(Object.keys(event).at(-1)).toBe("notes");
  });

  it("builds a lunar new-year reminder with the given notice and time", () => {
    const rule = newReminderRule(3, 480);
    expect(Object.keys(rule)).toEqual([
      "id", "kind", "title", "usesLunarCalendar", "lunarMonth", "lunarDay", "isLeapMonth", "leapFallback",
      "shortMonthFallback", "gregorianAnchor", "leadDays", "triggerTimeMinutes", "isEnabled",
    ]);
    expect(rule).toMatchObject({ kind: "lunarRecurring", usesLunarCalendar: true, leadDays: 3, triggerTimeMinutes: 480 });
    expect(newReminderRule(3, 480).id).not.toBe(rule.id);
  });
});
