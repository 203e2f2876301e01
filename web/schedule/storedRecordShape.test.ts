import { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../calendar-core/testSupport/lunarChina2019to2026";
import { eventsInRange, upcomingEventOccurrences } from "./eventsInRange";
import { newEvent } from "./newEvent";
import { reminderFireDates, reminderOccurrences } from "./reminderDates";
import { newReminderRule } from "./reminderRule";
import { mendStoredEvent, readStoredEvent, storedReminderMender, storedReminderReader } from "./storedRecordShape";

const DEFAULTS = { leadDays: 3, triggerTimeMinutes: 480 };
const readStoredReminder = storedReminderReader(DEFAULTS);
const EVENT = { ...newEvent("2025-03-10"), id: "E1", title: "Tea", recurrence: "weekly", _mtime: 5 };
const REMINDER = { ...newReminderRule(1, 540), id: "R1", title: "Mum", lunarMonth: 8, lunarDay: 15, _mtime: 5 };

/** The record with `changes` laid over it; a field set to undefined is removed. */
function storedWith(record: object, changes: Record<string, unknown>): Record<string, unknown> {
  const result: Record<string, unknown> = { ...record, ...changes };
  for (const [field, value] of Object.entries(changes)) if (value === undefined) delete result[field];
  return JSON.parse(JSON.stringify(result)) as Record<string, unknown>;
}

describe("stored events", () => {
  it("reads a sound record back as the very same object", () => {
    const stored = JSON.parse(JSON.stringify(EVENT)) as unknown;
    expect(readStoredEvent(stored)).toBe(stored);
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ["missing excludedDates → empty", { excludedDates: undefined }, { excludedDates: [] }],
    ["excludedDates not a list → empty", { excludedDates: "2025-03-17" }, { excludedDates: [] }],
    ["excludedDates keeps its real days only", { excludedDates: ["2025-03-17", 3, "2025-02-30"] }, { excludedDates: ["2025-03-17"] }],
    ["missing repeatUntil → null", { repeatUntil: undefined }, { repeatUntil: null }],
    ["repeatUntil not a day → null", { repeatUntil: "soon" }, { repeatUntil: null }],
    ["a category that is not text → personal", { category: 3 }, { category: "personal" }],
    ["missing end → the first day", { end: undefined }, { end: "2025-03-10" }],
    ["missing source → local", { source: undefined }, { source: "local" }],
    ["a title that is not text → empty", { title: { text: "x" } }, { title: "" }],
    ["a text alarm → none", { alarmOffsetMinutes: "15" }, { alarmOffsetMinutes: null }],
    ["optional fields of the wrong type are left out", { isAllDay: "no", startMinutes: 2000, timeZoneID: 8, notes: [], _mtime: "x" }, {
      isAllDay: undefined, startMinutes: undefined, timeZoneID: undefined, notes: undefined, _mtime: undefined,
    }],
  ])("%s", (_, broken, mended) => {
    const read = readStoredEvent(storedWith(EVENT, broken));
    expect(read).toEqual(storedWith(EVENT, mended));
  });

  it.each([null, undefined, "party"])("keeps the category %j as stored, for the export", (category) => {
    const stored = storedWith(EVENT, { category });
    expect(readStoredEvent(stored)).toBe(stored);
  });

  it("keeps the stored field order and unknown fields, adding a missing field last", () => {
    const read = readStoredEvent({ title: "t", id: "E", start: "2025-01-01", end: "2025-01-01", recurrence: "none", extra: 1 });
    expect(Object.keys(read!)).toEqual([
      "title", "id", "start", "end", "recurrence", "extra", "source", "excludedDates", "repeatUntil", "alarmOffsetMinutes",
    ]);
  });

  it.each<[string, Record<string, unknown>]>([
    ["no start", { start: undefined }],
    ["a start that is no day", { start: "2025-13-01" }],
    ["a numeric start", { start: 20250310 }],
    ["no recurrence", { recurrence: undefined }],
    ["an unknown recurrence", { recurrence: "fortnightly" }],
  ])("refuses a record with %s", (_, broken) => {
    expect(readStoredEvent(storedWith(EVENT, broken))).toBeNull();
  });

  it.each([null, 7, [], { title: "no id" }])("refuses %j", (stored) => {
    expect(readStoredEvent(stored)).toBeNull();
  });
});

describe("stored reminders", () => {
  it("reads a sound record back as the very same object", () => {
    const stored = JSON.parse(JSON.stringify(REMINDER)) as unknown;
    expect(readStoredReminder(stored)).toBe(stored);
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ["missing lead days and time → the settings' defaults", { leadDays: undefined, triggerTimeMinutes: 1440 }, { leadDays: 3, triggerTimeMinutes: 480 }],
    ["a lunar kind without its calendar flag → lunar", { usesLunarCalendar: undefined }, { usesLunarCalendar: true }],
    ["a countdown without its calendar flag → Gregorian", { kind: "countdown", usesLunarCalendar: "yes", gregorianAnchor: "2025-06-01" }, {
      kind: "countdown", usesLunarCalendar: false, gregorianAnchor: "2025-06-01",
    }],
    ["unknown fallbacks → the defaults", { leapFallback: 1, shortMonthFallback: "x" }, { leapFallback: "sameDayInNormalMonth", shortMonthFallback: "lastDayOfMonth" }],
    ["flags of the wrong type", { isLeapMonth: "no", isEnabled: 0 }, { isLeapMonth: false, isEnabled: true }],
    ["a Gregorian rule's broken lunar fields → null", { usesLunarCalendar: false, gregorianAnchor: "2025-02-03", lunarMonth: 13, lunarDay: "1" }, {
      usesLunarCalendar: false, gregorianAnchor: "2025-02-03", lunarMonth: null, lunarDay: null,
    }],
    ["an anchor that is no day → null", { gregorianAnchor: "2025-02-30" }, { gregorianAnchor: null }],
  ])("%s", (_, broken, mended) => {
    expect(readStoredReminder(storedWith(REMINDER, broken))).toEqual(storedWith(REMINDER, mended));
  });

  it.each<[string, Record<string, unknown>]>([
    ["an unknown kind", { kind: "nameDay" }],
    ["a birthday without its calendar flag", { kind: "birthday", usesLunarCalendar: undefined }],
    ["a lunar rule without its month", { lunarMonth: undefined }],
    ["a lunar rule with a day out of range", { lunarDay: 31 }],
  ])("refuses %s", (_, broken) => {
    expect(readStoredReminder(storedWith(REMINDER, broken))).toBeNull();
  });
});

describe("a load's sound path answers as the rules do", () => {
  // Each field in turn set to values on either side of every rule's bounds, and removed.
  const VALUES = [
    undefined, null, 0, -1, 1, 1.5, 12, 13, 30, 31, 365, 366, 1439, 1440, Number.MAX_SAFE_INTEGER, 2 ** 53, "", "x", "local",
    "2025-03-17", "2025-02-30", "2025-3-17", true, false, [], ["2025-03-17"], ["2025-03-17", "x"], {},
    ...["none", "custom", "fortnightly", "birthday", "countdown", "nameDay", "skipYear", "lastDayOfMonth"],
  ];
  const variants = (record: object) => [
    record,
    ...Object.keys(record).flatMap((field) => VALUES.map((value) => storedWith(record, { [field]: value }))),
  ];
  const COUNTDOWN = { ...REMINDER, kind: "countdown", usesLunarCalendar: false, gregorianAnchor: "2025-06-01" };
  const cases: [string, unknown[], (stored: unknown) => unknown, (stored: unknown) => unknown][] = [
    ["events", variants({ ...EVENT, isAllDay: false, startMinutes: 540, location: null, notes: "n" }), readStoredEvent, mendStoredEvent],
    ["reminders", [...variants(REMINDER), ...variants(COUNTDOWN)], readStoredReminder, storedReminderMender(DEFAULTS)],
  ];

  it.each(cases)("%s: the same record back when sound, the same mend otherwise", (_, stored, read, mend) => {
    for (const record of stored) {
      const [byPath, byRules] = [read(record), mend(record)];
      expect({ record, sound: byPath === record }).toEqual({ record, sound: byRules === record });
      expect(byPath).toEqual(byRules);
    }
  });
});

describe("whatever storage holds, the planners never throw on what loading lets through", () => {
  // Every field of each record in turn replaced by values of every wrong type.
  const WRONG = [undefined, null, 0, -1, 1.5, "", "x", "2025-02-30", true, [], ["x"], {}];
  const variants = (record: object) =>
    Object.keys(record).flatMap((field) => WRONG.map((value) => storedWith(record, { [field]: value })));
  const table = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);

  it("events", () => {
    const read = variants(EVENT).map(readStoredEvent).filter((event) => event !== null);
    expect(read.length).toBeGreaterThan(0);
    expect(() => {
      eventsInRange(read, "2025-03-01", "2025-04-30");
      upcomingEventOccurrences(read, "2025-03-15");
    }).not.toThrow();
  });

  it("reminders", () => {
    const base = [REMINDER, { ...REMINDER, kind: "countdown", usesLunarCalendar: false, gregorianAnchor: "2025-06-01" }];
    const read = base
      .flatMap(variants)
      .map(readStoredReminder)
      .filter((rule) => rule !== null);
    expect(read.length).toBeGreaterThan(0);
    expect(() => {
      for (const rule of read) {
        reminderOccurrences(rule, "2025-03-01", 3, table);
        reminderFireDates(rule, "2025-03-01", 3, table);
      }
    }).not.toThrow();
  });
});
