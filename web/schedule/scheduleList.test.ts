import { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../calendar-core/testSupport/lunarChina2019to2026";
import type { ReminderRule } from "./reminderRule";
import type { ScheduleEvent } from "./scheduleEvent";
import { scheduleEntries, type ScheduleListInput } from "./scheduleList";
import { sampleEvent, sampleRule } from "./testSupport/sampleRecords";

const table = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);

// Untimed by default (an absent all-day flag), as records from other devices may be.
const event = (id: string, fields: Partial<ScheduleEvent> = {}): ScheduleEvent =>
  sampleEvent({ id, title: id, start: "2025-03-05", end: "2025-03-05", isAllDay: undefined, alarmOffsetMinutes: null, ...fields });
const reminder = (id: string, fields: Partial<ReminderRule> = {}): ReminderRule =>
  sampleRule({ id, title: id, gregorianAnchor: "1960-03-05", ...fields });

const input = (fields: Partial<ScheduleListInput>): ScheduleListInput => ({
  events: [],
  reminders: [],
  today: "2025-03-01",
  lunarTable: table,
  filter: "all",
  language: "en",
  permission: "granted",
  ...fields,
});
const keys = (fields: Partial<ScheduleListInput>) => scheduleEntries(input(fields)).map((entry) => entry.key);

describe("the schedule list", () => {
  const events = [
    event("LATER", { start: "2025-04-01", end: "2025-04-01" }),
    event("LAST-YEAR", { start: "2024-06-01", end: "2024-06-01" }),
    event("SAME-DAY"),
    event("ENDED", { recurrence: "weekly", start: "2025-01-01", end: "2025-01-01", repeatUntil: "2025-02-01" }),
  ];
  const reminders = [
    reminder("PAST-COUNTDOWN", { kind: "countdown", gregorianAnchor: "2025-02-01" }),
    reminder("LUNAR", { usesLunarCalendar: true, lunarMonth: 2, lunarDay: 6 }),
    reminder("SAME-DAY-R"),
  ];

  it("orders by date, undated last, events before reminders on a day, and leaves out an ended series", () => {
    expect(keys({ events, reminders })).toEqual([
      "eLAST-YEAR2024-06-01",
      "eSAME-DAY2025-03-05",
      // Lunar 2nd month, 6th day of 2025 is the same day: reminders keep store order.
      "rLUNAR",
      "rSAME-DAY-R",
      "eLATER2025-04-01",
      "rPAST-COUNTDOWN",
    ]);
    expect(scheduleEntries(input({ reminders })).find((e) => e.key === "rLUNAR")!.date).toBe("2025-03-05");
  });

  it("without the lunar table lunar reminders are undated; Gregorian ones and countdowns keep their dates", () => {
    const entries = scheduleEntries(
      input({ reminders: [reminder("LUNAR", { usesLunarCalendar: true }), reminder("CD", { kind: "countdown", usesLunarCalendar: true, gregorianAnchor: "2025-03-09" }), reminder("G")], lunarTable: null }),
    );
    expect(entries.map((e) => [e.key, e.date])).toEqual([
      ["rG", "2025-03-05"],
      ["rCD", "2025-03-09"],
      ["rLUNAR", null],
    ]);
  });

  it("lists a daily series for 31 days, each row opening its own occurrence of the stored record", () => {
    const daily = event("D", { recurrence: "daily", start: "2025-01-01", end: "2025-01-01" });
    const entries = scheduleEntries(input({ events: [daily] }));
    expect(entries).toHaveLength(31);
    expect(entries.at(-1)!.date).toBe("2025-03-31");
    expect(entries[2]!.opens).toEqual({ kind: "event", record: daily, occurrence: "2025-03-03" });
    expect(scheduleEntries(input({ events: [event("ONE")] }))[0]!.opens).toMatchObject({ occurrence: null });
  });

  it.each<[string, Partial<ScheduleListInput>, string[]]>([
    ["events only", { filter: "events" }, ["eSAME-DAY2025-03-05"]],
    ["reminders only", { filter: "reminders" }, ["rSAME-DAY-R"]],
  ])("filters %s", (_, fields, expected) => {
    expect(keys({ events: [event("SAME-DAY")], reminders: [reminder("SAME-DAY-R")], ...fields })).toEqual(expected);
  });

  it.each<[string, ScheduleEvent | ReminderRule, ScheduleListInput["permission"], string]>([
    ["a timed weekly event", event("E", { isAllDay: false, startMinutes: 630, recurrence: "weekly", category: "meeting" }), "granted", "10:30 · Weekly · Meeting"],
    ["an all-day one-off", event("E", { isAllDay: true, category: "personal" }), "granted", "Never · Personal"],
    ["an absent all-day flag counts as all-day", event("E", { category: "other" }), "granted", "Never · Other"],
    ["an enabled reminder once granted", reminder("R"), "granted", "Birthday"],
    ["an enabled reminder while refused", reminder("R"), "denied", "Birthday · Notifications off"],
    ["an enabled reminder outside the host", reminder("R", { kind: "anniversary" }), "unavailable", "Anniversary · Notifications off"],
    ["before the first answer, no badge", reminder("R"), null, "Birthday"],
    ["a disabled reminder, whatever the permission", reminder("R", { isEnabled: false }), "granted", "Birthday · Paused"],
    ["a disabled reminder while refused", reminder("R", { isEnabled: false }), "denied", "Birthday · Paused"],
  ])("sub-line of %s", (_, record, permission, expected) => {
    const lists = "kind" in record ? { reminders: [record] } : { events: [record] };
    expect(scheduleEntries(input({ ...lists, permission }))[0]!.subLine).toBe(expected);
  });
});
