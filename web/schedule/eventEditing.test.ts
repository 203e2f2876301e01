import type { DayKey } from "../calendar-core/dayKey";
import { cutToCodeUnits, deleteEvent, eventSaveIssue, normalizeEvent, withRecord, type EventDeleteMode } from "./eventEditing";
import type { ScheduleEvent } from "./scheduleEvent";
import { sampleEvent } from "./testSupport/sampleRecords";

const event = sampleEvent;

describe("saving an event", () => {
  it.each<[string, Partial<ScheduleEvent>, ReturnType<typeof eventSaveIssue>]>([
    ["a good event", {}, null],
    ["title of spaces", { title: "   " }, "emptyTitle"],
    ["start in 2101", { start: "2101-01-01", end: "2101-01-01" }, "outOfRange"],
    ["end in 2101", { end: "2101-01-01" }, "outOfRange"],
    ["start in 1900", { start: "1900-12-31" }, "outOfRange"],
  ])("%s", (_, fields, expected) => {
    expect(eventSaveIssue(event(fields))).toBe(expected);
  });

  it.each<[string, Partial<ScheduleEvent>, Partial<ScheduleEvent>]>([
    ["10:30 to 09:00 on one day ends an hour later", { startMinutes: 630, endMinutes: 540 }, { endMinutes: 690 }],
    ["23:30 to earlier ends at the day's last minute", { startMinutes: 1410, endMinutes: 60 }, { endMinutes: 1439 }],
    ["an equal start and end time stays", { startMinutes: 600, endMinutes: 600 }, { endMinutes: 600 }],
    ["absent times count as 09:00 to 10:00", { startMinutes: undefined, endMinutes: undefined }, { endMinutes: undefined }],
    ["all-day events too", { isAllDay: true, startMinutes: 630, endMinutes: 540 }, { endMinutes: 690 }],
    ["an end day before the start becomes the start", { end: "2025-03-01", startMinutes: 630, endMinutes: 540 }, { end: "2025-03-03", endMinutes: 690 }],
    ["over several days the end time is free", { end: "2025-03-04", startMinutes: 630, endMinutes: 540 }, { endMinutes: 540 }],
    ["no zone takes the device's", { timeZoneID: "" }, { timeZoneID: "Europe/Paris" }],
    ["a zone stays", {}, { timeZoneID: "Asia/Taipei" }],
    ["the title is trimmed", { title: "  Lunch  " }, { title: "Lunch" }],
    [
      "lone surrogates in typed texts become U+FFFD; pairs stay",
      { title: "a\uD800c", location: "\uDC00", notes: "😀\uD83D", url: null },
      { title: "a\uFFFDc", location: "\uFFFD", notes: "😀\uFFFD", url: null },
    ],
  ])("%s", (_, fields, expected) => {
    expect(normalizeEvent(event(fields), "Europe/Paris")).toMatchObject(expected);
  });

  it("cuts the title to 200 code units after trimming, never inside a surrogate pair", () => {
    expect(normalizeEvent(event({ title: ` ${"a".repeat(205)}` }), "UTC").title).toBe("a".repeat(200));
    expect(cutToCodeUnits(`${"a".repeat(199)}🎂`, 200)).toBe("a".repeat(199));
    expect(cutToCodeUnits(`${"a".repeat(198)}🎂`, 200)).toBe(`${"a".repeat(198)}🎂`);
  });

  it("replaces a known record in place and appends a new one", () => {
    const list = [event({ id: "A" }), event({ id: "B" }), event({ id: "C" })];
    expect(withRecord(list, event({ id: "B", title: "x" })).map((e) => [e.id, e.title])).toEqual([
      ["A", "Standup"],
      ["B", "x"],
      ["C", "Standup"],
    ]);
    expect(withRecord(list, event({ id: "D" })).map((e) => e.id)).toEqual(["A", "B", "C", "D"]);
  });
});

describe("deleting an event", () => {
  const weekly = event({ recurrence: "weekly", excludedDates: ["2025-03-10"] });
  const other = event({ id: "O" });
  const list = [weekly, other];

  it.each<[string, ScheduleEvent, DayKey | null, EventDeleteMode, Partial<ScheduleEvent> | "removed"]>([
    ["this occurrence adds exactly that day", weekly, "2025-03-17", "this", { excludedDates: ["2025-03-10", "2025-03-17"], repeatUntil: null }],
    ["following ends the series the day before", weekly, "2025-03-24", "following", { repeatUntil: "2025-03-23", excludedDates: ["2025-03-10"] }],
    ["following from the first occurrence removes it", weekly, "2025-03-03", "following", "removed"],
    ["all", weekly, "2025-03-17", "all", "removed"],
    ["without an occurrence", weekly, null, "this", "removed"],
    ["a one-off", other, null, "all", "removed"],
    // Only 03-03 and 03-10 (already excluded) were left before the end: nothing remains.
    ["this, leaving no occurrence", event({ recurrence: "weekly", excludedDates: ["2025-03-10"], repeatUntil: "2025-03-12" }), "2025-03-03", "this", "removed"],
    ["following, leaving only excluded days", event({ recurrence: "weekly", excludedDates: ["2025-03-03"] }), "2025-03-10", "following", "removed"],
  ])("%s", (_, stored, occurrence, mode, expected) => {
    const start = stored === other ? list : [stored, other];
    const after = deleteEvent(start, stored, occurrence, mode);
    if (expected === "removed") {
      expect(after.map((e) => e.id)).toEqual(start.filter((e) => e.id !== stored.id).map((e) => e.id));
    } else {
      expect(after.map((e) => e.id)).toEqual(start.map((e) => e.id));
      expect(after[0]).toMatchObject(expected);
    }
  });
});
