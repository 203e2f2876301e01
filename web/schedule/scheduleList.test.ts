import { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../calendar-core/testSupport/lunarChina2019to2026";
import type { ReminderRule } from "./reminderRule";
import type { ScheduleEvent } from "./scheduleEvent";
import { LAST_SUPPORTED_DAY, addDays, daysBetween, type DayKey } from "../calendar-core/dayKey";
import { UPCOMING_WINDOW_DAYS } from "./eventsInRange";
import { expandOccurrences, isRepeatingLocalEvent } from "./expandOccurrences";
import { eventSpan } from "./seriesDays";
import { reminderOccurrences } from "./reminderDates";
import { scheduleEntries, scheduleOrder, updatedScheduleOrder, type ScheduleListInput } from "./scheduleList";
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

describe("the list's order", () => {
  // Records of every repeat rule and reminder kind over the table's years, in no order.
  const recurrences = ["none", "daily", "weekly", "monthly", "yearly", "custom"] as const;
  const kinds = ["birthday", "anniversary", "lunarRecurring", "countdown"] as const;
  const events = Array.from({ length: 300 }, (_, i) => {
    const start = addDays((i * 7919) % 2900, "2019-02-01");
    return event(`E${i}`, {
      start,
      end: addDays(i % 4, start),
      recurrence: recurrences[i % recurrences.length]!,
      excludedDates: [addDays(7, start)],
      repeatUntil: i % 3 === 0 ? addDays((i * 31) % 900, start) : null,
    });
  });
  const reminders = Array.from({ length: 120 }, (_, i) =>
    reminder(`R${i}`, {
      kind: kinds[i % kinds.length]!,
      usesLunarCalendar: i % 2 === 0,
      lunarMonth: 1 + (i % 12),
      lunarDay: 1 + ((i * 7) % 30),
      isLeapMonth: i % 5 === 0,
      gregorianAnchor: i % 17 === 0 ? null : addDays((i * 4801) % 30_000, "1960-01-01"),
    }),
  );

  /** An event's days in the list, found day key by day key. */
  const upcomingDays = (e: ScheduleEvent, today: DayKey): DayKey[] => {
    if (!isRepeatingLocalEvent(e)) return [e.start];
    const span = eventSpan(e);
    const days = UPCOMING_WINDOW_DAYS + span;
    const near = expandOccurrences(e, addDays(-span, today), days, days + 1);
    return near.length > 0 ? near : expandOccurrences(e, today, daysBetween(today, LAST_SUPPORTED_DAY), 1);
  };
  /** The list as it was first written: every entry made, then a stable sort by day text. */
  const reference = (fields: Partial<ScheduleListInput>) => {
    const { today, lunarTable, filter } = input(fields);
    const rows: [string, string | null][] = [];
    if (filter !== "reminders") for (const e of events) for (const d of upcomingDays(e, today)) rows.push([`e${e.id}${d}`, d]);
    if (filter !== "events") {
      for (const rule of reminders) {
        const canDate = !rule.usesLunarCalendar || rule.kind === "countdown" || lunarTable !== null;
        rows.push([`r${rule.id}`, (canDate ? reminderOccurrences(rule, today, 1, lunarTable)[0] : undefined) ?? null]);
      }
    }
    const day = (row: [string, string | null]) => row[1] ?? "9999";
    return rows.sort((a, b) => (day(a) < day(b) ? -1 : day(a) > day(b) ? 1 : 0));
  };

  it.each([
    ["all, with the lunar table", { filter: "all" }],
    ["all, without it", { filter: "all", lunarTable: null }],
    ["events", { filter: "events" }],
    ["reminders", { filter: "reminders", today: "2026-11-20" }],
  ] as const)("is the list of every entry sorted by day: %s", (_, fields) => {
    const list = scheduleEntries(input({ events, reminders, ...fields }));
    expect(list.map((entry) => [entry.key, entry.date])).toEqual(reference(fields));
  });
});

describe("the order brought up to an edit", () => {
  const events = [
    event("A", { start: "2025-04-01", end: "2025-04-01" }),
    event("B", { recurrence: "weekly", start: "2025-02-03", end: "2025-02-03" }),
    event("C"),
  ];
  const reminders = [reminder("R1"), reminder("R2", { gregorianAnchor: "1990-03-02" })];
  const before = scheduleOrder(events, reminders, "2025-03-01", table);

  it.each<[string, ScheduleEvent[]]>([
    ["one record replaced in place", [events[0]!, event("B", { start: "2025-03-02", end: "2025-03-02" }), events[2]!]],
    ["a record added at the end, on a day the reminders share", [...events, event("D", { start: "2025-03-02", end: "2025-03-02" })]],
    ["a series added at the end", [...events, event("S", { recurrence: "daily", start: "2025-02-27", end: "2025-02-27" })]],
    ["an edit and an addition together", [event("A", { start: "2025-03-05", end: "2025-03-05" }), events[1]!, events[2]!, event("E")]],
    ["a series' title changed, its days kept", [events[0]!, { ...events[1]!, title: "Renamed" }, events[2]!]],
    ["a series moved to other days", [events[0]!, event("B", { recurrence: "daily", start: "2025-03-04", end: "2025-03-04" }), events[2]!]],
  ])("matches a full ordering after %s", (_, after) => {
    const updated = updatedScheduleOrder(before, after, "2025-03-01");
    expect(updated).not.toBeNull();
    expect([...updated!.rows]).toEqual([...scheduleOrder(after, reminders, "2025-03-01", table).rows]);
  });

  it("leaves a deletion to a full ordering", () => {
    expect(updatedScheduleOrder(before, events.slice(1), "2025-03-01")).toBeNull();
  });
});
