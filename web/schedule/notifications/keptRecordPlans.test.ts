import type { DayKey } from "../../calendar-core/dayKey";
import { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../../calendar-core/testSupport/lunarChina2019to2026";
import { expandOccurrences } from "../expandOccurrences";
import { reminderFireDates } from "../reminderDates";
import type { ReminderRule } from "../reminderRule";
import type { ScheduleEvent } from "../scheduleEvent";
import { eventAlarmNotifications, type EventAlarmInput } from "./eventAlarms";
import { placeFinder } from "./keptRecordPlans";
import { sortByDueTime } from "./notificationCandidate";
import { notificationCandidates, notificationCandidateSteps, type NotificationInputs } from "./notificationCandidates";
import { NOTIFICATION_CATCH_UP_MS } from "./notificationCheck";
import { planReminderNotifications, type DateText } from "./reminderNotifications";
import { useDeviceZone } from "./testZone";
import { localDateOf } from "./zonedWallTime";

// Counted, to see which records a planning works out again.
vi.mock("../expandOccurrences", async (original) => {
  const actual = await original<typeof import("../expandOccurrences")>();
  return { ...actual, expandOccurrences: vi.fn(actual.expandOccurrences) };
});
vi.mock("../reminderDates", async (original) => {
  const actual = await original<typeof import("../reminderDates")>();
  return { ...actual, reminderFireDates: vi.fn(actual.reminderFireDates) };
});

useDeviceZone("Asia/Taipei");
const local = (day: string, time: string) => Date.parse(`${day}T${time}:00+08:00`);
const NOW = local("2026-03-15", "13:00");
const table = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);
// Ends with 2025: lunar rules past it find no days.
const shorterTable = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026.filter((row) => row[0] <= 2025));
const dateText: DateText = (day) => `on ${day}`;

const march = (year: number, day: number) => `${year}-03-${String(day).padStart(2, "0")}` as DayKey;

const rule = (i: number, fields: Partial<ReminderRule> = {}): ReminderRule => ({
  id: `R${i}`,
  kind: (["birthday", "lunarRecurring", "anniversary", "countdown"] as const)[i % 4]!,
  title: `Reminder ${i}`,
  usesLunarCalendar: i % 4 === 1,
  lunarMonth: 1 + (i % 12),
  lunarDay: 1 + (i % 29),
  isLeapMonth: false,
  leapFallback: "sameDayInNormalMonth",
  shortMonthFallback: "lastDayOfMonth",
  gregorianAnchor: march(2010 + (i % 17), 10 + (i % 15)),
  leadDays: i % 3,
  triggerTimeMinutes: 480 + (i % 5) * 30,
  isEnabled: i % 11 !== 10,
  ...fields,
});

// Days around the clock's: singles, daily and weekly repeats, timed and all-day, leads of minutes and of a day.
const event = (i: number, fields: Partial<ScheduleEvent> = {}): ScheduleEvent => ({
  id: `E${i}`,
  source: "local",
  title: `Event ${i}`,
  start: march(2026, 12 + (i % 9)),
  end: march(2026, 12 + (i % 9)),
  recurrence: i % 5 === 0 ? "daily" : i % 7 === 0 ? "weekly" : "none",
  excludedDates: [],
  repeatUntil: null,
  category: "personal",
  isAllDay: i % 3 === 0,
  startMinutes: 540 + (i % 8) * 45,
  timeZoneID: null,
  alarmOffsetMinutes: [0, 15, 1440][i % 3]!,
  ...fields,
});

interface State {
  readonly reminders: readonly ReminderRule[];
  readonly events: readonly ScheduleEvent[];
  readonly lunarTable: LunarMonthTable | null;
  readonly dateText: DateText;
  readonly triggerTime: number;
  readonly now: number;
  readonly shown: readonly string[];
  readonly zone?: string;
}

const text: EventAlarmInput["text"] = (alarm, withLead) => ({ title: alarm.title, body: `${alarm.start} ${withLead}` });
const inputsOf = (state: State): NotificationInputs => ({
  reminders: state.reminders,
  lunarTable: state.lunarTable,
  dateText: state.dateText,
  eventInput: { events: state.events, triggerTime: state.triggerTime, text },
});
const isShownIn = (state: State) => (key: string) => state.shown.includes(key);

function inZone<T>(zone: string | undefined, run: () => T): T {
  const saved = process.env.TZ;
  if (zone) process.env.TZ = zone;
  try {
    return run();
  } finally {
    process.env.TZ = saved;
  }
}

const planned = (state: State) => inZone(state.zone, () => notificationCandidates(inputsOf(state), state.now, isShownIn(state)));

/** Each source planned in one pass, with nothing kept from before. */
const onePass = (state: State) =>
  inZone(state.zone, () =>
    sortByDueTime([
      ...planReminderNotifications(state.reminders, state.lunarTable, state.dateText, localDateOf(state.now)),
      ...eventAlarmNotifications(inputsOf(state).eventInput!, state.now - NOTIFICATION_CATCH_UP_MS, state.now, isShownIn(state)),
    ]),
  );

const COUNT = 40;
// Its next occurrence comes into the alarms' window on the next day.
const yearly = event(100, { start: "2026-04-20", end: "2026-04-20", recurrence: "yearly" });
const START: State = {
  // The last one fired yesterday: on the next day it is no longer planned.
  reminders: [...Array.from({ length: COUNT }, (_, i) => rule(i)), rule(COUNT, { kind: "birthday", usesLunarCalendar: false, gregorianAnchor: "2000-03-14", leadDays: 0 })],
  events: Array.from({ length: COUNT }, (_, i) => event(i)),
  lunarTable: table,
  dateText,
  triggerTime: 540,
  now: NOW,
  shown: [],
};
const replaced = <T>(list: readonly T[], at: number, record: T) => list.map((earlier, i) => (i === at ? record : earlier));
const without = <T>(list: readonly T[], at: number) => list.filter((_, i) => i !== at);
const hours = (count: number) => count * 3_600_000;

describe("planning again after a change", () => {
  it.each<[string, Partial<State>, Partial<State>]>([
    ["a reminder edited", {}, { reminders: replaced(START.reminders, 6, rule(6, { gregorianAnchor: "2001-03-16" })) }],
    ["a lunar reminder edited", {}, { reminders: replaced(START.reminders, 5, rule(5, { lunarMonth: 2, lunarDay: 1 })) }],
    ["a reminder added", {}, { reminders: [...START.reminders, rule(99, { gregorianAnchor: "1990-03-16" })] }],
    ["a reminder deleted", {}, { reminders: without(START.reminders, 2) }],
    ["an event edited", {}, { events: replaced(START.events, 4, event(4, { start: "2026-03-15", end: "2026-03-15", startMinutes: 900 })) }],
    ["an event added first", {}, { events: [event(99, { start: "2026-03-16", end: "2026-03-16" }), ...START.events] }],
    ["an event deleted", {}, { events: without(START.events, 0) }],
    ["two neighbouring events deleted", {}, { events: START.events.filter((_, i) => i !== 3 && i !== 4) }],
    ["the lists reordered", {}, { reminders: [...START.reminders].reverse(), events: [...START.events].reverse() }],
    ["the records read again", {}, { reminders: START.reminders.map((r) => ({ ...r })), events: START.events.map((e) => ({ ...e })) }],
    // The catch-up window's start passes the morning's alarms; the first day looked at stays.
    ["the clock past some alarms", {}, { now: NOW + hours(9) }],
    ["the clock a little on", {}, { now: NOW + hours(0.5) }],
    ["the clock set back", { now: NOW + hours(9) }, {}],
    ["the next day", {}, { now: NOW + hours(24) }],
    ["the next day, for an event whose occurrence it brings in", { events: [yearly] }, { events: [yearly], now: NOW + hours(24) }],
    ["the lunar table arriving", { lunarTable: null }, {}],
    ["the lunar table changing", { lunarTable: shorterTable }, {}],
    ["the all-day trigger time changing", {}, { triggerTime: 600 }],
    ["an alarm shown", {}, { shown: ["event-E8#2026-03-20", "event-E5#2026-03-15"] }],
    ["the date text changing", {}, { dateText: (day: DayKey) => `le ${day}` }],
    ["the device in another zone", {}, { zone: "Asia/Tokyo" }],
  ])("%s gives the one-pass answer", (_, before, after) => {
    planned({ ...START, ...before });
    const state = { ...START, ...after };
    expect(planned(state)).toEqual(onePass(state));
  });

  it("gives the one-pass answer after a planning dropped half way", () => {
    planned(START);
    const steps = notificationCandidateSteps(inputsOf({ ...START, now: NOW + hours(9) }), NOW + hours(9), () => false);
    for (let i = 0; i < 4; i++) steps.next();
    const state = { ...START, reminders: without(START.reminders, 1), now: NOW + hours(1) };
    expect(planned(state)).toEqual(onePass(state));
  });

  it.each<[string, Partial<State>, number, number]>([
    ["one reminder and one event edited", { reminders: replaced(START.reminders, 9, rule(9, { title: "Edited" })), events: replaced(START.events, 9, event(9, { title: "Edited" })) }, 1, 1],
    ["one reminder and one event deleted", { reminders: without(START.reminders, 9), events: without(START.events, 9) }, 0, 0],
    ["a record added at the end of each list", { reminders: [...START.reminders, rule(99)], events: [...START.events, event(99)] }, 1, 1],
    // Only lunar rules read the table.
    ["the lunar table changing", { lunarTable: shorterTable }, START.reminders.filter((r) => r.usesLunarCalendar && r.isEnabled).length, 0],
  ])("%s: plans only the records it touched", (_, after, rulesPlanned, eventsPlanned) => {
    planned(START);
    vi.mocked(reminderFireDates).mockClear();
    vi.mocked(expandOccurrences).mockClear();
    planned({ ...START, ...after });
    expect(vi.mocked(reminderFireDates).mock.calls.length).toBe(rulesPlanned);
    expect(vi.mocked(expandOccurrences).mock.calls.length).toBe(eventsPlanned);
  });
});

describe("placeFinder", () => {
  const [a, b, c, d, e] = ["a", "b", "c", "d", "e"].map((id) => ({ id }));
  const before = [a!, b!, c!, d!, e!];
  it.each<[string, { id: string }[], number[]]>([
    ["the same list", before, [0, 1, 2, 3, 4]],
    ["one record replaced", [a!, { id: "x" }, c!, d!, e!], [0, -1, 2, 3, 4]],
    ["one added first", [{ id: "x" }, a!, b!, c!, d!, e!], [-1, 0, 1, 2, 3, 4]],
    ["one deleted", [a!, c!, d!, e!], [0, 2, 3, 4]],
  ])("%s", (_, after, places) => {
    const find = placeFinder(before);
    expect(after.map((record, index) => find(record, index))).toEqual(places);
  });

  it("finds records far from their place through a map, once some were found near it", () => {
    const many = Array.from({ length: 100 }, (_, i) => ({ id: `${i}` }));
    const fresh = many.map((record) => ({ ...record }));
    // Ten found in place, then fifty new ones push the rest far from theirs.
    const after = [...many.slice(0, 10), ...fresh.slice(0, 50), ...many.slice(10)];
    const find = placeFinder(many);
    const places = after.map((record, index) => find(record, index));
    expect(places).toEqual([...Array.from({ length: 10 }, (_, i) => i), ...Array<number>(50).fill(-1), ...Array.from({ length: 90 }, (_, i) => 10 + i)]);
  });
});
