import type { ReminderRule } from "../reminderRule";
import type { ScheduleEvent } from "../scheduleEvent";
import { eventAlarmText } from "./eventAlarmText";
import { eventAlarmNotifications, type EventAlarmInput } from "./eventAlarms";
import { createFiredKeyMemory, FIRED_NOTIFICATIONS_KEY } from "./firedKeys";
import { notificationCandidate, textShownAt, type NotificationCandidate } from "./notificationCandidate";
import { NOTIFICATION_CATCH_UP_MS, runNotificationCheck } from "./notificationCheck";
import type { NotificationPlatform, RunInSlices } from "./notificationPlatform";
import { createNotificationScheduler } from "./notificationScheduler";
import { useDeviceZone } from "./testZone";

useDeviceZone("Asia/Taipei");
const HOUR = 3_600_000;
const NOW = Date.parse("2026-03-15T10:00:00+08:00");

const stored = () => JSON.parse(localStorage.getItem(FIRED_NOTIFICATIONS_KEY) ?? "null") as unknown;
const candidate = (key: string, at: number) => notificationCandidate(key, at, { title: `T ${key}`, body: `B ${key}` });

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe("the check", () => {
  const check = (candidates: NotificationCandidate[], memory = createFiredKeyMemory()) => {
    const shown: string[] = [];
    runNotificationCheck(candidates, NOW, memory, (title) => shown.push(title));
    return shown;
  };

  it("shows what fell due within the last 12 hours and is not remembered, and remembers it after the stored keys", () => {
    localStorage.setItem(FIRED_NOTIFICATIONS_KEY, JSON.stringify(["old", "seen"]));
    const shown = check([
      candidate("due-13h", NOW - 13 * HOUR),
      candidate("due-11h", NOW - 11 * HOUR),
      candidate("edge", NOW - NOTIFICATION_CATCH_UP_MS),
      candidate("seen", NOW - HOUR),
      candidate("now", NOW),
      candidate("later", NOW + 1),
    ]);
    expect(shown).toEqual(["T due-11h", "T edge", "T now"]);
    expect(stored()).toEqual(["old", "seen", "due-11h", "edge", "now"]);
  });

  it("shows a key once even when two candidates share it, and writes nothing when nothing was shown", () => {
    expect(check([candidate("k", NOW - HOUR), candidate("k", NOW)])).toEqual(["T k"]);
    localStorage.clear();
    expect(check([candidate("later", NOW + HOUR)])).toEqual([]);
    expect(stored()).toBeNull();
  });

  it("keeps the last 200 keys: the 201st pushes out the oldest", () => {
    const keys = Array.from({ length: 200 }, (_, i) => `k${i}`);
    localStorage.setItem(FIRED_NOTIFICATIONS_KEY, JSON.stringify(keys));
    check([candidate("new", NOW)]);
    expect(stored()).toEqual([...keys.slice(1), "new"]);
  });

  it.each([["not JSON", "{"], ["an object", '{"a":1}'], ["a list with a number", '["a", 1]']])(
    "counts a stored value that is %s as empty",
    (_, text) => {
      localStorage.setItem(FIRED_NOTIFICATIONS_KEY, text);
      expect(check([candidate("a", NOW)])).toEqual(["T a"]);
      expect(stored()).toEqual(["a"]);
    },
  );

  it("never shows a key again in the same run when storage refuses the write", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    const memory = createFiredKeyMemory();
    expect(check([candidate("a", NOW)], memory)).toEqual(["T a"]);
    expect(check([candidate("a", NOW)], memory)).toEqual([]);
  });
});

/** A desktop whose permission answers wait until the test gives them. */
function fakePlatform(fields: Partial<NotificationPlatform> = {}) {
  const shown: { title: string; body: string }[] = [];
  const platform: NotificationPlatform = {
    inHost: true,
    pagePermission: () => "granted",
    isPermissionGranted: async () => true,
    requestPermission: async () => "granted",
    show: (title, body) => shown.push({ title, body }),
    ...fields,
  };
  return { platform, shown };
}

const reminder = (id: string, minutes: number, anchor = "2000-03-15"): ReminderRule => ({
  id,
  kind: "anniversary",
  title: `Reminder ${id}`,
  usesLunarCalendar: false,
  lunarMonth: null,
  lunarDay: null,
  isLeapMonth: false,
  leapFallback: "sameDayInNormalMonth",
  shortMonthFallback: "lastDayOfMonth",
  gregorianAnchor: anchor as ReminderRule["gregorianAnchor"],
  leadDays: 0,
  triggerTimeMinutes: minutes,
  isEnabled: true,
});
const dateText = (day: string) => `on ${day}`;

describe("planning and delivery", () => {
  beforeEach(() => vi.useFakeTimers({ now: NOW }));
  afterEach(() => vi.useRealTimers());

  it("shows a reminder due at 09:00 at once when planned at 10:00, never again, also after a restart the same day", async () => {
    const { platform, shown } = fakePlatform();
    const schedule = createNotificationScheduler(platform);
    await schedule([reminder("A", 540)], null, dateText);
    expect(shown).toEqual([{ title: "Reminder A", body: "on 2026-03-15" }]);
    await vi.advanceTimersByTimeAsync(10 * 60_000);
    await schedule([reminder("A", 540)], null, dateText);
    expect(shown).toHaveLength(1);

    const restarted = fakePlatform();
    await createNotificationScheduler(restarted.platform)([reminder("A", 540)], null, dateText);
    expect(restarted.shown).toEqual([]);
  });

  it("catches up a reminder due late yesterday after a restart past midnight", async () => {
    vi.setSystemTime(Date.parse("2026-03-15T01:00:00+08:00"));
    const { platform, shown } = fakePlatform();
    await createNotificationScheduler(platform)([reminder("A", 22 * 60, "2000-03-14")], null, dateText);
    expect(shown).toEqual([{ title: "Reminder A", body: "on 2026-03-14" }]);
  });

  it("shows a candidate at the first 30-second check after it falls due", async () => {
    const { platform, shown } = fakePlatform();
    await createNotificationScheduler(platform)([reminder("A", 601)], null, dateText);
    await vi.advanceTimersByTimeAsync(59_999);
    expect(shown).toEqual([]);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(shown).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(10 * 30_000);
    expect(shown).toHaveLength(1);
  });

  it("replaces the list and the running check with each planning", async () => {
    const { platform, shown } = fakePlatform();
    const schedule = createNotificationScheduler(platform);
    await schedule([reminder("A", 601)], null, dateText);
    await schedule([reminder("B", 602)], null, dateText);
    await vi.advanceTimersByTimeAsync(3 * 60_000);
    expect(shown.map((n) => n.title)).toEqual(["Reminder B"]);
  });

  it.each<[string, Partial<NotificationPlatform>]>([
    ["outside the host", { inHost: false }],
    ["while notifications are denied", { pagePermission: () => "denied" }],
    ["when the permission query fails", { pagePermission: () => "default", isPermissionGranted: () => Promise.reject(new Error("gone")) }],
  ])("plans nothing %s, and a check started earlier stops, so a reminder deleted since never fires", async (_, fields) => {
    const { platform, shown } = fakePlatform();
    const schedule = createNotificationScheduler(platform);
    await schedule([reminder("A", 601)], null, dateText);
    Object.assign(platform, fields);
    await schedule([reminder("B", 540)], null, dateText);
    expect(shown).toEqual([]);
    await vi.advanceTimersByTimeAsync(2 * 60_000);
    expect(shown).toEqual([]);
  });

  it("installs the newer of two overlapping plannings, whichever permission answer comes last", async () => {
    const answers: ((granted: boolean) => void)[] = [];
    const { platform, shown } = fakePlatform({
      pagePermission: () => "default",
      isPermissionGranted: () => new Promise<boolean>((resolve) => answers.push(resolve)),
    });
    const schedule = createNotificationScheduler(platform);
    const older = schedule([reminder("OLD", 540)], null, dateText);
    const newer = schedule([reminder("NEW", 540)], null, dateText);
    answers[1]!(true);
    await newer;
    answers[0]!(true);
    await older;
    await vi.advanceTimersByTimeAsync(60_000);
    expect(shown.map((n) => n.title)).toEqual(["Reminder NEW"]);
  });

  it("plans only after the paint of the change that asked, and then from the newest inputs", async () => {
    const paints: (() => void)[] = [];
    const { platform, shown } = fakePlatform({ afterInputPaint: () => new Promise<void>((painted) => paints.push(painted)) });
    const schedule = createNotificationScheduler(platform);
    const older = schedule([reminder("OLD", 540)], null, dateText);
    await vi.advanceTimersByTimeAsync(0);
    expect(shown).toEqual([]);
    const newer = schedule([reminder("NEW", 540)], null, dateText);
    await vi.advanceTimersByTimeAsync(0);
    paints.forEach((painted) => painted());
    await Promise.all([older, newer]);
    expect(shown.map((n) => n.title)).toEqual(["Reminder NEW"]);
  });
});

describe("planning in slices", () => {
  beforeEach(() => vi.useFakeTimers({ now: NOW }));
  afterEach(() => vi.useRealTimers());

  /** Slices that run when the test says, each with no time beyond its first step. */
  function slicer() {
    const slices: { run: Parameters<RunInSlices>[0]; over: boolean }[] = [];
    const inSlices: RunInSlices = (run) => {
      const slice = { run, over: false };
      slices.push(slice);
      return () => void (slice.over = true);
    };
    const next = () => slices.find((slice) => !slice.over);
    let ran = 0;
    const runOne = () => {
      const slice = next()!;
      ran++;
      slice.over = slice.run(() => false);
    };
    const runAll = async () => {
      while (next()) runOne();
      await vi.advanceTimersByTimeAsync(0);
    };
    return { inSlices, runOne, runAll, ran: () => ran };
  }

  // Forty reminders and forty events, every one due within the next two days, a few at once.
  const reminders = (prefix: string) =>
    Array.from({ length: 40 }, (_, i) => reminder(`${prefix}${i}`, 480 + i * 23, `2000-03-${15 + (i % 2)}`));
  const events = Array.from({ length: 40 }, (_, i): ScheduleEvent => ({
    id: `E${i}`,
    source: "local",
    title: `Event E${i}`,
    start: `2026-03-${15 + (i % 2)}`,
    end: `2026-03-${15 + (i % 2)}`,
    recurrence: i % 5 ? "none" : "daily",
    excludedDates: [],
    repeatUntil: null,
    category: "personal",
    isAllDay: false,
    startMinutes: 590 + ((i * 53) % 900),
    endMinutes: 1439,
    timeZoneID: null,
    alarmOffsetMinutes: (i % 3) * 10,
  }));
  const eventInput: EventAlarmInput = { events, triggerTime: 540, text: (alarm, withLead) => eventAlarmText("en", alarm, withLead) };

  it("spreads planning over many slices and delivers exactly what one pass delivers", async () => {
    const deliveries = async (fields: Partial<NotificationPlatform>, drive: () => Promise<void>) => {
      localStorage.clear();
      vi.setSystemTime(NOW);
      const { platform, shown } = fakePlatform(fields);
      const planned = createNotificationScheduler(platform)(reminders("R"), null, dateText, eventInput);
      await vi.advanceTimersByTimeAsync(0);
      await drive();
      await planned;
      await vi.advanceTimersByTimeAsync(2 * 24 * HOUR);
      vi.clearAllTimers();
      return shown;
    };
    const onePass = await deliveries({}, async () => {});
    const slices = slicer();
    const sliced = await deliveries({ inSlices: slices.inSlices }, async () => {
      slices.runOne();
      // Nothing is shown, due or not, before the last slice.
      await vi.advanceTimersByTimeAsync(0);
      expect(localStorage.length).toBe(0);
      await slices.runAll();
    });
    expect(slices.ran()).toBeGreaterThan(4);
    expect(sliced).toEqual(onePass);
    expect(onePass.length).toBeGreaterThan(40);
  });

  it("drops a planning under way when a newer one starts: only the newer list is delivered, each notification once", async () => {
    const slices = slicer();
    const { platform, shown } = fakePlatform({ inSlices: slices.inSlices });
    const schedule = createNotificationScheduler(platform);
    const both = reminder("BOTH", 540);
    const older = schedule([both, ...reminders("OLD")], null, dateText);
    await vi.advanceTimersByTimeAsync(0);
    slices.runOne();
    slices.runOne();
    const newer = schedule([both, ...reminders("NEW")], null, dateText);
    await vi.advanceTimersByTimeAsync(0);
    await slices.runAll();
    await Promise.all([older, newer]);
    await vi.advanceTimersByTimeAsync(2 * 24 * HOUR);
    const titles = shown.map((n) => n.title);
    expect(titles.filter((title) => title.includes("OLD"))).toEqual([]);
    expect(titles.filter((title) => title === "Reminder BOTH")).toHaveLength(1);
    expect(new Set(titles).size).toBe(titles.length);
    expect(titles.filter((title) => title.includes("NEW"))).toHaveLength(40);
  });
});

describe("an alarm shown late", () => {
  beforeEach(() => vi.useFakeTimers({ now: NOW }));
  afterEach(() => vi.useRealTimers());

  const event = (id: string, fields: Partial<ScheduleEvent>): ScheduleEvent => ({
    id,
    source: "local",
    title: `Event ${id}`,
    start: "2026-03-15",
    end: "2026-03-15",
    recurrence: "none",
    excludedDates: [],
    repeatUntil: null,
    category: "personal",
    isAllDay: false,
    startMinutes: 600,
    timeZoneID: null,
    alarmOffsetMinutes: 15,
    ...fields,
  });
  const eventInput = (events: ScheduleEvent[]): EventAlarmInput => ({
    events,
    triggerTime: 540,
    text: (alarm, withLead) => eventAlarmText("en", alarm, withLead),
  });
  const planAt10 = async (events: ScheduleEvent[]) => {
    const { platform, shown } = fakePlatform();
    await createNotificationScheduler(platform)([], null, dateText, eventInput(events));
    return shown;
  };

  // It is 10:00 on Sunday 15 March; a timed event runs to 10:00 unless it says otherwise.
  it.each<[string, Partial<ScheduleEvent>, string[]]>([
    ["on time keeps its lead", { startMinutes: 615 }, ["10:15 · Mar 15, 2026 · Sun · 15 min before"]],
    ["5 minutes late states the time plainly", { startMinutes: 610 }, ["10:10 · Mar 15, 2026 · Sun"]],
    ["half an hour late, an hour ahead", { startMinutes: 630, alarmOffsetMinutes: 60 }, ["10:30 · Mar 15, 2026 · Sun"]],
    ["while the event is under way states the time plainly", { startMinutes: 598, endMinutes: 660 }, ["09:58 · Mar 15, 2026 · Sun"]],
    ["at the event's time, under way 2 minutes, states it plainly", { startMinutes: 598, endMinutes: 660, alarmOffsetMinutes: 0 }, ["09:58 · Mar 15, 2026 · Sun"]],
    ["once the event has ended is not shown", { startMinutes: 540, endMinutes: 600 }, []],
    ["once an event of two days has ended is not shown", { start: "2026-03-14", end: "2026-03-15", startMinutes: 1380, endMinutes: 599 }, []],
    ["an event of no length yesterday at 23:00 is not shown the next morning", { start: "2026-03-14", end: "2026-03-14", startMinutes: 1380, endMinutes: 1380, alarmOffsetMinutes: 0 }, []],
    ["on the second day of an event of two days states the time plainly", { start: "2026-03-14", end: "2026-03-15", startMinutes: 1380, endMinutes: 720 }, ["23:00 · Mar 14, 2026 · Sat"]],
    ["a day ahead of an all-day event, an hour late", { start: "2026-03-16", end: "2026-03-16", isAllDay: true, alarmOffsetMinutes: 1440 }, ["All-day · Mar 16, 2026 · Mon"]],
    ["at an all-day event's time, an hour late, on its day", { isAllDay: true, alarmOffsetMinutes: 0 }, ["All-day · Mar 15, 2026 · Sun"]],
  ])("%s", async (_, fields, bodies) => {
    expect((await planAt10([event("A", fields)])).map((n) => n.body)).toEqual(bodies);
  });

  it("keeps the lead through the first minute, then states the time plainly until the event ends", () => {
    const [candidate] = eventAlarmNotifications(eventInput([event("A", { startMinutes: 615, endMinutes: 645 })]), NOW - NOTIFICATION_CATCH_UP_MS, NOW);
    const bodyAt = (seconds: number) => textShownAt(candidate!, NOW + seconds * 1000)?.body;
    expect([bodyAt(0), bodyAt(59), bodyAt(60), bodyAt(15 * 60), bodyAt(45 * 60 - 1), bodyAt(45 * 60)]).toEqual([
      "10:15 · Mar 15, 2026 · Sun · 15 min before",
      "10:15 · Mar 15, 2026 · Sun · 15 min before",
      "10:15 · Mar 15, 2026 · Sun",
      "10:15 · Mar 15, 2026 · Sun",
      "10:15 · Mar 15, 2026 · Sun",
      undefined,
    ]);
  });

  it("leaves alarms of ended events out of the ten planned, so a later alarm still comes", async () => {
    const ended = Array.from({ length: 10 }, (_, i) => event(`S${i}`, { startMinutes: 570 }));
    const shown = await planAt10([...ended, event("L", { startMinutes: 720, endMinutes: 780, alarmOffsetMinutes: 0 })]);
    expect(shown).toEqual([]);
    await vi.advanceTimersByTimeAsync(2 * HOUR + 30_000);
    expect(shown.map((n) => n.title)).toEqual(["Event L"]);
  });

  // An alarm "at the time of the event" is due when the event starts, so a check that comes late must not lose it.
  it.each<[string, string, Partial<ScheduleEvent>, string]>([
    ["an all-day event, the program started at 09:05 (trigger 09:00)", "2026-03-15T09:05:00+08:00",
      { isAllDay: true }, "All-day · Mar 15, 2026 · Sun"],
    ["a timed event at 14:00, checked at 14:01:01", "2026-03-15T14:01:01+08:00",
      { startMinutes: 840, endMinutes: 900 }, "14:00 · Mar 15, 2026 · Sun"],
    ["an event of no length, 14:00–14:00, checked at 14:01:01", "2026-03-15T14:01:01+08:00",
      { startMinutes: 840, endMinutes: 840 }, "14:00 · Mar 15, 2026 · Sun"],
    ["a timed event at 14:00 without an end time, checked at 14:01:01", "2026-03-15T14:01:01+08:00",
      { startMinutes: 840 }, "14:00 · Mar 15, 2026 · Sun"],
  ])("shows an alarm at the time of %s", async (_, now, fields, body) => {
    vi.setSystemTime(Date.parse(now));
    const shown = await planAt10([event("A", { ...fields, alarmOffsetMinutes: 0 })]);
    expect(shown).toEqual([{ title: "Event A", body }]);
  });
});

