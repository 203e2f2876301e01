import { eventFromSyncFields, reminderFromSyncFields } from "./syncValidation";
import { codePointLength, isValidDateString, normalizeDateString } from "../recordFieldChecks";

const goodEvent = {
  title: "Tea", isAllDay: false, start: "2025-03-01", startMinutes: 540, end: "2025-03-01", endMinutes: 600,
  timeZoneID: "Asia/Taipei", recurrence: "none", category: "work", excludedDates: null, repeatUntil: null,
  alarmOffsetMinutes: 15, location: null, url: null, tagsRaw: null, colorToken: null, notes: "n",
};

describe("incoming events", () => {
  it.each([
    ["a 201-code-point title", { title: "a".repeat(201) }],
    ["an empty title", { title: "" }],
    ["month 13", { start: "2025-13-01" }],
    ["a day its month lacks", { end: "2025-02-31" }],
    ["minute 1440", { startMinutes: 1440 }],
    ["a zone that is none", { timeZoneID: "Mars/Base" }],
    ["a trailing comma in excluded dates", { excludedDates: "2025-01-05," }],
    ["excluded dates as a number", { excludedDates: 5 }],
    ["an unknown repeat", { recurrence: "hourly" }],
    ["a fractional alarm", { alarmOffsetMinutes: 1.5 }],
    ["notes as a number", { notes: 42 }],
    ["year 2101", { repeatUntil: "2101-01-01" }],
  ])("refuses %s", (_name, change) => {
    expect(eventFromSyncFields("E", { ...goodEvent, ...change })).toBeNull();
  });

  it("pads dates, repairs a bad category and keeps the stored field order", () => {
    const event = eventFromSyncFields("E", { ...goodEvent, start: "2025-1-5", end: "2025-1-5", category: "holiday", excludedDates: "2025-3-2,2025-01-05" });
    expect(event).toMatchObject({ start: "2025-01-05", end: "2025-01-05", category: "personal", excludedDates: ["2025-03-02", "2025-01-05"] });
    expect(Object.keys(event!)).toEqual([
      "id", "source", "title", "isAllDay", "start", "startMinutes", "end", "endMinutes", "timeZoneID", "recurrence",
      "excludedDates", "repeatUntil", "category", "alarmOffsetMinutes", "location", "url", "tagsRaw", "colorToken", "notes",
    ]);
    expect(eventFromSyncFields("E", { ...goodEvent, title: "😀".repeat(200), alarmOffsetMinutes: -30 })).not.toBeNull();
  });
});

describe("incoming reminders", () => {
  const good = {
    kind: "birthday", title: "Mum", usesLunarCalendar: true, lunarMonth: 6, lunarDay: 30, isLeapMonth: true,
    leapFallback: "skipYear", shortMonthFallback: "lastDayOfMonth", gregorianAnchor: null, leadDays: 3,
    triggerTimeMinutes: 480, isEnabled: true,
  };
  it.each([
    ["lunar day 31", { lunarDay: 31 }, false],
    ["lunar without a month", { lunarMonth: null }, false],
    ["Gregorian without a lunar month", { usesLunarCalendar: false, lunarMonth: null, gregorianAnchor: "2025-2-28" }, true],
    ["61 code points", { title: "x".repeat(61) }, false],
    ["lead 366", { leadDays: 366 }, false],
    ["an unknown fallback", { leapFallback: "nextMonth" }, false],
  ])("%s", (_name, change, accepted) => {
    expect(reminderFromSyncFields("R", { ...good, ...change }) !== null).toBe(accepted);
  });

  it("pads the anchor", () => {
    expect(reminderFromSyncFields("R", { ...good, usesLunarCalendar: false, gregorianAnchor: "2025-2-8" })?.gregorianAnchor).toBe("2025-02-08");
  });
});

describe("field checks", () => {
  it("counts code points and checks dates against their month", () => {
    expect(codePointLength("a😀b")).toBe(3);
    expect([["2024-2-29", true], ["2025-2-29", false], ["1900-12-31", false], ["2100-12-31", true], ["2025-01-5x", false]].map(([text]) =>
      isValidDateString(text as string))).toEqual([true, false, false, true, false]);
    expect(normalizeDateString("2025-1-5")).toBe("2025-01-05");
  });
});
