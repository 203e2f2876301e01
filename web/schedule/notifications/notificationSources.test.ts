import type { DayKey } from "../../calendar-core/dayKey";
import { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../../calendar-core/testSupport/lunarChina2019to2026";
import type { ReminderRule } from "../reminderRule";
import type { ScheduleEvent } from "../scheduleEvent";
import { builtInHolidays } from "../../holidays/builtInHolidays";
import { holidayAlertText } from "../../holidays/holidayAlertText";
import { buildHolidayIndex } from "../../holidays/holidayIndex";
import { astroNotifications } from "./astroNotifications";
import { eventAlarmText } from "./eventAlarmText";
import { eventAlarmNotifications, planEventAlarms, type EventAlarm } from "./eventAlarms";
import { holidayNotifications, type HolidayInput } from "./holidayNotifications";
import { sortByDueTime } from "./notificationCandidate";
import { notificationCandidates, RECORDS_PER_STEP } from "./notificationCandidates";
import { NOTIFICATION_CATCH_UP_MS } from "./notificationCheck";
import { planReminderNotifications } from "./reminderNotifications";
import { planSolarTermNotices, solarTermNotifications, solarTermText } from "./solarTermNotices";
import { useDeviceZone } from "./testZone";

// The device sits in Taipei (UTC+8, no daylight saving); "today" is 2026-03-15.
useDeviceZone("Asia/Taipei");
const TODAY: DayKey = "2026-03-15";
const local = (day: string, time: string) => Date.parse(`${day}T${time}:00+08:00`);
const dateText = (day: DayKey) => `on ${day}`;
const table = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);

const rule = (fields: Partial<ReminderRule>): ReminderRule => ({
  id: "R",
  kind: "birthday",
  title: "Mum",
  usesLunarCalendar: false,
  lunarMonth: 2,
  lunarDay: 1,
  isLeapMonth: false,
  leapFallback: "sameDayInNormalMonth",
  shortMonthFallback: "lastDayOfMonth",
  gregorianAnchor: "1960-03-20",
  leadDays: 0,
  triggerTimeMinutes: 540,
  isEnabled: true,
  ...fields,
});

describe("reminder candidates", () => {
  const keys = (rules: ReminderRule[], lunar: LunarMonthTable | null = table) =>
    planReminderNotifications(rules, lunar, dateText, TODAY).map((c) => c.key);

  it("plans three firings per rule at its trigger time, titled by the rule, the body naming the target", () => {
    const [first, ...rest] = planReminderNotifications([rule({ leadDays: 3, triggerTimeMinutes: 450 })], table, dateText, TODAY);
    expect(first).toMatchObject({ key: "R@2026-03-17", at: local("2026-03-17", "07:30"), title: "Mum", body: "on 2026-03-20" });
    expect(rest.map((c) => c.key)).toEqual(["R@2027-03-17", "R@2028-03-17"]);
  });

  it.each<[string, ReminderRule[], LunarMonthTable | null, string[]]>([
    // Fired late yesterday: still planned, so a restart past midnight catches it up.
    ["yesterday's firing", [rule({ gregorianAnchor: "1960-03-14" })], table, ["R@2026-03-14", "R@2027-03-14", "R@2028-03-14"]],
    ["a disabled rule", [rule({ isEnabled: false })], table, []],
    ["a lunar rule with its table", [rule({ kind: "lunarRecurring", usesLunarCalendar: true })], table, ["R@2026-03-19"]],
    ["a lunar rule without a table", [rule({ kind: "lunarRecurring", usesLunarCalendar: true })], null, []],
    ["a lunar birthday without a table", [rule({ usesLunarCalendar: true })], null, []],
    // A countdown is Gregorian whatever its calendar flag says.
    ["a countdown without a table", [rule({ kind: "countdown", usesLunarCalendar: true, gregorianAnchor: "2026-04-01" })], null, ["R@2026-04-01"]],
    [
      "two rules, merged by due time",
      [rule({ id: "A", gregorianAnchor: "2000-03-16", triggerTimeMinutes: 600 }), rule({ id: "B", gregorianAnchor: "2000-03-16", triggerTimeMinutes: 480 })],
      table,
      ["B@2026-03-16", "A@2026-03-16", "B@2027-03-16", "A@2027-03-16", "B@2028-03-16", "A@2028-03-16"],
    ],
  ])("%s", (_, rules, lunar, expected) => {
    expect(keys(rules, lunar)).toEqual(expected);
  });
});

const event = (fields: Partial<ScheduleEvent>): ScheduleEvent => ({
  id: "E",
  source: "local",
  title: " Dentist ",
  start: "2026-03-16",
  end: "2026-03-16",
  recurrence: "none",
  excludedDates: [],
  repeatUntil: null,
  category: "personal",
  isAllDay: false,
  startMinutes: 840,
  timeZoneID: null,
  alarmOffsetMinutes: 0,
  ...fields,
});

describe("event alarms", () => {
  const base = local(TODAY, "08:00");
  const alarms = (events: ScheduleEvent[], cap?: number, isShown?: (key: string) => boolean) =>
    planEventAlarms(events, base, 540, cap, isShown && ((alarm) => isShown(alarm.id)));

  it.each<[string, Partial<ScheduleEvent>, string]>([
    ["a timed event with offset 0 at its start", {}, "2026-03-16T14:00"],
    ["a timed event 15 minutes ahead", { alarmOffsetMinutes: 15 }, "2026-03-16T13:45"],
    ["an all-day event a day ahead, at the trigger time", { isAllDay: true, alarmOffsetMinutes: 1440 }, "2026-03-15T09:00"],
    ["an event without isAllDay counts as all-day", { isAllDay: undefined, startMinutes: undefined }, "2026-03-16T09:00"],
    ["a timed event without a start time starts at 09:00", { startMinutes: undefined, alarmOffsetMinutes: 60 }, "2026-03-16T08:00"],
    // 09:00 in Tokyo is 00:00 UTC, 08:00 in Taipei.
    ["an event in Tokyo", { startMinutes: 540, timeZoneID: "Asia/Tokyo", alarmOffsetMinutes: 30 }, "2026-03-16T07:30"],
  ])("%s", (_, fields, due) => {
    const [day, time] = due.split("T") as [string, string];
    expect(alarms([event(fields)])).toEqual([
      expect.objectContaining({ id: "event-E#2026-03-16", eventId: "E", title: "Dentist", start: "2026-03-16", fireAt: local(day, time) }),
    ]);
  });

  it("keeps three alarms of a repeating event, after the base, skipping excluded days", () => {
    const daily = event({ start: "2026-03-01", recurrence: "daily", excludedDates: ["2026-03-16"], startMinutes: 540 });
    expect(alarms([daily]).map((a) => a.id)).toEqual(["event-E#2026-03-15", "event-E#2026-03-17", "event-E#2026-03-18"]);
    const weekly = event({ start: "2025-01-07", recurrence: "weekly", repeatUntil: "2026-03-24" });
    expect(alarms([weekly]).map((a) => a.start)).toEqual(["2026-03-17", "2026-03-24"]);
  });

  it("finds occurrences up to 401 days past the day before the base day", () => {
    const yearly = (start: DayKey) => event({ id: start, start, recurrence: "yearly" });
    // The window ends on 2027-04-19: that occurrence is planned, 2027-04-20 is not.
    expect(alarms([yearly("2020-04-19"), yearly("2020-04-20")]).map((a) => a.id)).toEqual([
      "event-2020-04-19#2026-04-19",
      "event-2020-04-20#2026-04-20",
      "event-2020-04-19#2027-04-19",
    ]);
  });

  it.each<[string, Partial<ScheduleEvent>]>([
    ["from another source", { source: "subscribed" }],
    ["with a blank title", { title: "   " }],
    ["without an alarm", { alarmOffsetMinutes: null }],
    ["with a negative offset", { alarmOffsetMinutes: -5 }],
    ["already due at the base", { start: TODAY, startMinutes: 480 }],
  ])("nothing for an event %s", (_, fields) => {
    expect(alarms([event(fields)])).toEqual([]);
  });

  it("keeps the ten earliest of all events, ties by id", () => {
    const twelve = Array.from({ length: 12 }, (_, i) =>
      event({ id: `E${String(11 - i).padStart(2, "0")}`, startMinutes: i < 4 ? 600 : 600 + i }),
    );
    expect(alarms(twelve).map((a) => a.eventId)).toEqual(["E08", "E09", "E10", "E11", "E07", "E06", "E05", "E04", "E03", "E02"]);
  });

  it("does not count alarms already shown towards the cap", () => {
    const events = Array.from({ length: 11 }, (_, i) => event({ id: `E${String(i).padStart(2, "0")}`, startMinutes: 600 + i }));
    const shown = new Set(["event-E00#2026-03-16", "event-E01#2026-03-16"]);
    expect(alarms(events, 10, (key) => shown.has(key)).map((a) => a.eventId)).toEqual(
      ["E02", "E03", "E04", "E05", "E06", "E07", "E08", "E09", "E10"],
    );
  });

  it.each<[string, Partial<EventAlarm>, string]>([
    ["an hour ahead of 14:30", { startMinutes: 870, offsetMinutes: 60 }, "14:30 · Mar 16, 2026 · Mon · 1 hour before"],
    ["at the event's own time", { startMinutes: 870, offsetMinutes: 0 }, "14:30 · Mar 16, 2026 · Mon"],
    ["of an all-day event", { isAllDay: true, offsetMinutes: 1440 }, "All-day · Mar 16, 2026 · Mon · 1 day before"],
  ])("the text of an alarm %s", (_, fields, body) => {
    const alarm: EventAlarm = { id: "event-E#2026-03-16", eventId: "E", title: "Dentist", start: "2026-03-16", startMinutes: 540, isAllDay: false, offsetMinutes: 0, fireAt: 0, endsAt: 0, ...fields };
    expect(eventAlarmText("en", alarm)).toEqual({ title: "Dentist", body });
  });
});

describe("solar-term notices", () => {
  const terms = [
    { date: "2026-04-20", name: "Grain Rain" },
    { date: "2026-03-05", name: "Awakening of Insects" },
    { date: "2026-03-14", name: "Test Term" },
    { date: "2026-03-20", name: "Spring Equinox" },
    { date: "2026-04-05", name: "Pure Brightness" },
    { date: "2026-05-05", name: "Start of Summer" },
  ] as const;

  it("plans only the next four terms from yesterday on, at the trigger time", () => {
    const text = (name: string) => solarTermText("en", name);
    const candidates = solarTermNotifications({ enabled: true, terms, triggerTime: 480, text }, TODAY);
    expect(candidates.map((c) => c.key)).toEqual(["solarterm-2026-03-14", "solarterm-2026-03-20", "solarterm-2026-04-05", "solarterm-2026-04-20"]);
    expect(candidates[1]).toMatchObject({ at: local("2026-03-20", "08:00"), title: "Solar term · Spring Equinox", body: "Spring Equinox begins today" });
  });

  it("plans nothing while the alerts are off", () => {
    expect(planSolarTermNotices(false, "2026-01-01", terms)).toEqual([]);
  });
});

describe("sky-event notices", () => {
  it("turns each planned alert into a candidate at the trigger time of its fire day", () => {
    const candidates = astroNotifications(
      { settings: { kinds: ["supermoon"], lead: 1 }, triggerTime: 540, text: (alert) => ({ title: alert.event.detail, body: alert.fireDate }) },
      "2025-10-01",
    );
    expect(candidates.map((c) => c.key)).toEqual([
      "astro-supermoon-2025-10-7-supermoon-lead2025-10-06",
      "astro-supermoon-2025-11-5-supermoon-lead2025-11-04",
      "astro-supermoon-2025-12-5-supermoon-lead2025-12-04",
      "astro-supermoon-2026-11-24-supermoon-lead2026-11-23",
      "astro-supermoon-2026-12-24-supermoon-lead2026-12-23",
    ]);
    expect(candidates[0]).toMatchObject({ at: local("2025-10-06", "09:00"), title: "supermoon", body: "2025-10-06" });
  });
});

describe("holiday notices", () => {
  const input = (fields: Partial<HolidayInput>): HolidayInput => ({
    enabled: true,
    primary: "CN",
    extras: [],
    calendar: buildHolidayIndex(builtInHolidays),
    showEthnicFestivals: true,
    triggerTime: 540,
    text: (alert) => holidayAlertText("en", alert, "CN"),
    ...fields,
  });

  it("announces a make-up day on its eve and a holiday on its first day, at the trigger time", () => {
    const candidates = holidayNotifications(input({}), "2026-02-02");
    expect(candidates.slice(0, 2)).toEqual([
      expect.objectContaining({ key: "holiday-work-CN-2026-02-14", at: local("2026-02-13", "09:00"), title: "Make-up workday tomorrow" }),
      expect.objectContaining({ key: "holiday-off-CN-spring_festival-2026-02-15", at: local("2026-02-15", "09:00") }),
    ]);
  });

  it.each<[string, Partial<HolidayInput>, string[]]>([
    ["a festival of yesterday is still planned", {}, ["holiday-ethnic-daiWaterSplashing-2026-04-13"]],
    ["no festivals while they are hidden", { showEthnicFestivals: false }, []],
    ["nothing while the alerts are off", { enabled: false }, []],
  ])("%s", (_, fields, keys) => {
    const planned = holidayNotifications(input(fields), "2026-04-14").map((c) => c.key);
    expect(planned.filter((key) => key.startsWith("holiday-ethnic-") && key.endsWith("2026-04-13"))).toEqual(keys);
    if (fields.enabled === false) expect(planned).toEqual([]);
  });
});

describe("the merged list", () => {
  it("sorts every source by due time, equal times in source order: reminders, alarms, terms, sky events", () => {
    const candidates = notificationCandidates(
      {
        reminders: [rule({ gregorianAnchor: "2000-03-20" })],
        lunarTable: table,
        dateText,
        eventInput: { events: [event({ start: "2026-03-20", isAllDay: true })], triggerTime: 540, text: () => ({ title: "", body: "" }) },
        solarTermInput: { enabled: true, terms: [{ date: "2026-03-20", name: "Spring Equinox" }], triggerTime: 540, text: () => ({ title: "", body: "" }) },
        astroInput: { settings: { kinds: ["solsticesAndEquinoxes"], lead: 0 }, triggerTime: 540, text: () => ({ title: "", body: "" }) },
      },
      local(TODAY, "10:00"),
      () => false,
    );
    expect(candidates.slice(0, 4).map((c) => c.key)).toEqual([
      "R@2026-03-20",
      "event-E#2026-03-20",
      "solarterm-2026-03-20",
      "astro-solsticesAndEquinoxes-2026-3-20-springEquinox-lead2026-03-20",
    ]);
    expect(candidates.map((c) => c.at)).toEqual([...candidates.map((c) => c.at)].sort((a, b) => a - b));
  });

  it("plans many records part by part into the list one pass over each source gives", () => {
    const count = 3 * RECORDS_PER_STEP + 5;
    // Equal times in every part, so ties between parts must keep the records' order.
    const reminders = Array.from({ length: count }, (_, i) =>
      rule({ id: `R${i}`, gregorianAnchor: `2000-03-${16 + (i % 3)}`, triggerTimeMinutes: 540 + (i % 2) * 60 }),
    );
    // Ids falling while the records rise, repeats beside single days, and some alarms shown already.
    const events = Array.from({ length: count }, (_, i) =>
      event({ id: `E${String(count - i).padStart(3, "0")}`, startMinutes: 600 + (i % 7) * 5, recurrence: i % 4 ? "none" : "daily", alarmOffsetMinutes: (i % 3) * 15 }),
    );
    const eventInput = { events, triggerTime: 540, text: (alarm: EventAlarm, withLead: boolean) => eventAlarmText("en", alarm, withLead) };
    const now = local(TODAY, "10:00");
    const isShown = (key: string) => key.endsWith("7#2026-03-16");
    const onePass = sortByDueTime([
      ...planReminderNotifications(reminders, table, dateText, TODAY),
      ...eventAlarmNotifications(eventInput, now - NOTIFICATION_CATCH_UP_MS, now, isShown),
    ]);
    expect(notificationCandidates({ reminders, lunarTable: table, dateText, eventInput }, now, isShown)).toEqual(onePass);
    expect(onePass.filter((c) => c.key.startsWith("event-"))).toHaveLength(10);
  });

  it("plans a small source again on a new day, though its input is the one kept", () => {
    const solarTermInput = {
      enabled: true,
      terms: [{ date: "2026-03-14", name: "A" }, { date: "2026-03-20", name: "B" }, { date: "2026-03-25", name: "C" }],
      triggerTime: 540,
      text: (name: string) => ({ title: name, body: "" }),
    } as const;
    const keysOn = (day: string) =>
      notificationCandidates({ reminders: [], lunarTable: table, dateText, solarTermInput }, local(day, "10:00"), () => false).map((c) => c.key);
    expect(keysOn(TODAY)).toEqual(["solarterm-2026-03-14", "solarterm-2026-03-20", "solarterm-2026-03-25"]);
    expect(keysOn(TODAY)).toEqual(["solarterm-2026-03-14", "solarterm-2026-03-20", "solarterm-2026-03-25"]);
    expect(keysOn("2026-03-22")).toEqual(["solarterm-2026-03-25"]);
  });
});
