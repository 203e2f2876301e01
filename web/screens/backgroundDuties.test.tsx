import { act, StrictMode } from "react";
import { createRoot, type Root } from "react-dom/client";
import type { SolarTermDay } from "../calendar-core/almanacDay";
import type { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import { holidayIndex } from "../holidays/holidayStore";
import type { ScheduleNotifications } from "../schedule/notifications/notificationScheduler";
import { eventStore, reminderStore } from "../schedule/stores";
import type { ReminderRule } from "../schedule/reminderRule";
import { defaultSettings, type AppSettings } from "../settings/appSettings";
import type { UiLanguage } from "../words/languages";
import { getSettings, updateSettings } from "../settings/settingsStore";
import type { RegionKey } from "../words/valueLists";
import { todayString } from "../calendar-core/dayKey";
import { ORDERED_PER_STEP } from "../schedule/scheduleList";
import { sampleEvent, sampleRule } from "../schedule/testSupport/sampleRecords";
import { PLANNING_INTERVAL_MS, useBackgroundDuties, type BackgroundDutyOperations } from "./backgroundDuties";
import { sharedScheduleOrderSteps } from "./schedule/sharedScheduleOrder";
import { searchReminderSteps } from "./search/sharedSearchRecords";

// One step a slice, whatever the machine's speed, so the order in which the duties make things shows.
vi.mock("../shared/idleSlices", async (original) => {
  const real = await original<typeof import("../shared/idleSlices")>();
  return { ...real, inIdleSlices: (slice: (timeLeft: () => boolean) => boolean) => real.inIdleSlices(() => slice(() => false)) };
});

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

type PlanArgs = Parameters<ScheduleNotifications>;

/** Operations that record what the duties ask for; solar-term answers wait until the test gives them. */
function fakeOperations() {
  const plans: PlanArgs[] = [];
  const packs: { language: UiLanguage; region: RegionKey; years: number[]; answer: (terms: SolarTermDay[]) => void; fail: () => void }[] = [];
  const sent: [string, unknown][] = [];
  let listening = 0;
  const table = { region: "table" } as unknown as LunarMonthTable;
  const operations: BackgroundDutyOperations = {
    openDataPack: async (language, region) => {
      let answer: (terms: SolarTermDay[]) => void = () => {};
      let fail: () => void = () => {};
      const answered = new Promise<SolarTermDay[]>((resolve, reject) => ((answer = resolve), (fail = () => reject(new Error("offline")))));
      const asked = { language, region, years: [] as number[], answer, fail };
      packs.push(asked);
      return {
        terms: async (year: number) => {
          asked.years.push(year);
          const terms = await answered;
          return terms.map((term) => ({ ...term, date: `${year}${term.date.slice(4)}` as SolarTermDay["date"] }));
        },
      };
    },
    loadLunarTable: async () => table,
    scheduleNotifications: async (...args) => void plans.push(args),
    updateTrayLabels: (language) => void sent.push(["tray", language]),
    applyAppIcon: (icon) => void sent.push(["icon", icon]),
    listenHiddenToTray: () => {
      listening++;
      return async () => void listening--;
    },
    prepareSearch: () => () => {},
    drawScheduleAhead: () => () => {},
  };
  return { operations, plans, packs, sent, table, listening: () => listening };
}

function Duties({ operations }: { operations: BackgroundDutyOperations }) {
  useBackgroundDuties(operations);
  return null;
}

const START = new Date(2026, 2, 15, 9, 29);
const SETTINGS: AppSettings = { ...defaultSettings("en"), region: "overseas", overseasCountry: "US" };
const reminder = { id: "R", title: "Mum's birthday" } as ReminderRule;

let root: Root;
beforeEach(() => {
  vi.useFakeTimers({ now: START });
  updateSettings(SETTINGS);
  reminderStore.set([]);
  eventStore.set([]);
  root = createRoot(document.createElement("div"));
});
afterEach(async () => {
  await act(async () => root.unmount());
  vi.useRealTimers();
});

async function start(fake = fakeOperations(), strict = false) {
  const tree = <Duties operations={fake.operations} />;
  await act(async () => root.render(strict ? <StrictMode>{tree}</StrictMode> : tree));
  return fake;
}
const change = (what: () => void) => act(async () => what());

describe("notification planning", () => {
  it.each<[string, number, () => void]>([
    ["the reminders", 1, () => reminderStore.set([reminder])],
    ["the events", 1, () => eventStore.set([{ id: "E" } as never])],
    ["the language", 1, () => updateSettings({ language: "ja" })],
    ["the region", 1, () => updateSettings({ region: "hongKong" })],
    ["the overseas country", 1, () => updateSettings({ overseasCountry: "GB" })],
    ["the trigger time", 1, () => updateSettings({ defaultTriggerTime: 600 })],
    ["the astronomical alerts", 1, () => updateSettings({ astroAlerts: { ...getSettings().astroAlerts } })],
    ["the holiday alerts", 1, () => updateSettings({ holidayAlerts: !getSettings().holidayAlerts })],
    ["the extra holiday regions", 1, () => updateSettings({ extraHolidayRegions: ["JP"] })],
    ["the ethnic festivals", 1, () => updateSettings({ showEthnicFestivals: !getSettings().showEthnicFestivals })],
    ["the holiday index", 1, () => holidayIndex.set({ ...holidayIndex.get() })],
    ["the theme", 0, () => updateSettings({ theme: "inkwash" })],
    ["the text size", 0, () => updateSettings({ textSize: "large" })],
    ["the display prefs", 0, () => updateSettings({ prefs: { ...getSettings().prefs, showLunarDay: false } })],
    ["the sun city", 0, () => updateSettings({ sunCity: "taipei" })],
    ["the appearance", 0, () => updateSettings({ appearance: "dark" })],
  ])("a change of %s plans %i more time(s)", async (_, times, what) => {
    const { plans } = await start();
    const before = plans.length;
    await change(what);
    expect(plans.length - before).toBe(times);
  });

  it("plans at once and hourly; a change restarts the hourly timer instead of adding one", async () => {
    const { plans } = await start();
    const before = plans.length;
    await act(() => vi.advanceTimersByTimeAsync(PLANNING_INTERVAL_MS / 2));
    await change(() => reminderStore.set([reminder]));
    expect(plans.length - before).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(PLANNING_INTERVAL_MS / 2));
    expect(plans.length - before).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(PLANNING_INTERVAL_MS / 2));
    expect(plans.length - before).toBe(2);
    await act(() => vi.advanceTimersByTimeAsync(3 * PLANNING_INTERVAL_MS));
    expect(plans.length - before).toBe(5);
  });

  it("hands each planner its inputs in the UI language, with the primary holiday region", async () => {
    updateSettings({ language: "ja", region: "overseas", overseasCountry: "GB", defaultTriggerTime: 480 });
    reminderStore.set([reminder]);
    const { plans, table } = await start();
    const [reminders, lunarTable, dateText, events, terms, astro, holidays] = plans.at(-1)!;
    expect(reminders).toMatchObject([reminder]);
    expect(lunarTable).toBe(table);
    expect(dateText("2026-03-15")).toBe("2026/03/15 · 日");
    expect([events!.triggerTime, terms!.triggerTime, astro!.triggerTime, holidays!.triggerTime]).toEqual([480, 480, 480, 480]);
    expect(terms!.text("春分").title).toBe("節気・春分");
    expect(holidays).toMatchObject({ primary: "GB", calendar: holidayIndex.get() });
  });

  it("goes on with the other duties when a planning fails", async () => {
    const fake = fakeOperations();
    const failing: ScheduleNotifications = () => Promise.reject(new Error("malformed record"));
    await start({ ...fake, operations: { ...fake.operations, scheduleNotifications: failing } });
    await change(() => updateSettings({ language: "ko" }));
    expect(fake.sent).toContainEqual(["tray", "ko"]);
  });

  it("leaves one hourly timer and one subscription after the development double mount", async () => {
    const fake = await start(fakeOperations(), true);
    const before = fake.plans.length;
    await act(() => vi.advanceTimersByTimeAsync(PLANNING_INTERVAL_MS));
    expect(fake.plans.length - before).toBe(1);
    expect(fake.listening()).toBe(1);
  });
});

describe("solar terms", () => {
  const spring = [{ date: "2026-03-20", name: "Spring Equinox" }] as SolarTermDay[];
  const lastTerms = (plans: PlanArgs[]) => plans.at(-1)![4]!.terms.map((term) => term.date);

  it("loads this year's and next year's terms only while the alerts are on, and plans with them", async () => {
    const { plans, packs } = await start();
    expect(packs).toEqual([]);
    await change(() => updateSettings({ solarTermAlerts: true }));
    expect(packs.map(({ language, region, years }) => [language, region, years])).toEqual([["en", "overseas", [2026, 2027]]]);
    await change(() => packs[0]!.answer(spring));
    expect(lastTerms(plans)).toEqual(["2026-03-20", "2027-03-20"]);
    await change(() => updateSettings({ solarTermAlerts: false }));
    expect(plans.at(-1)![4]).toMatchObject({ enabled: false, terms: [] });
  });

  it("drops an answer that comes after a change, and keeps the list when a load fails", async () => {
    updateSettings({ solarTermAlerts: true });
    const { plans, packs } = await start();
    await change(() => updateSettings({ language: "ja" }));
    await change(() => packs[1]!.answer(spring));
    await change(() => packs[0]!.answer([{ date: "2026-06-21", name: "late" }] as SolarTermDay[]));
    expect(lastTerms(plans)).toEqual(["2026-03-20", "2027-03-20"]);
    await change(() => updateSettings({ region: "hongKong" }));
    await change(() => packs[2]!.fail());
    expect(lastTerms(plans)).toEqual(["2026-03-20", "2027-03-20"]);
  });

  it("asks for the next pair of years at the first hourly planning of a new year", async () => {
    vi.setSystemTime(new Date(2026, 11, 31, 23, 30));
    updateSettings({ solarTermAlerts: true });
    const { packs } = await start();
    await act(() => vi.advanceTimersByTimeAsync(PLANNING_INTERVAL_MS));
    expect(packs.map(({ years }) => years)).toEqual([[2026, 2027], [2027, 2028]]);
  });
});

describe("tray, icon and the close-to-tray notice", () => {
  it("sends the tray texts at start and on each language change, the icon design at start and on each change, and subscribes once", async () => {
    updateSettings({ appIcon: "no-such-design" as never });
    const fake = await start();
    await change(() => updateSettings({ theme: "almanac" }));
    await change(() => updateSettings({ language: "ja" }));
    await change(() => updateSettings({ appIcon: "inkwash" }));
    expect(fake.sent).toEqual([["tray", "en"], ["icon", "default"], ["tray", "ja"], ["icon", "inkwash"]]);
    expect(fake.listening()).toBe(1);
  });
});

describe("the Events tab made ahead", () => {
  it("orders the records and dates the search sheet's reminders in idle time once they are on screen, and draws the tab ahead only then", async () => {
    const events = Array.from({ length: 3 * ORDERED_PER_STEP }, (_, i) =>
      sampleEvent({ id: `E${i}`, recurrence: i % 2 ? "weekly" : "none", start: "2026-03-20", end: "2026-03-20" }),
    );
    eventStore.set(events);
    reminderStore.set(Array.from({ length: 2 * ORDERED_PER_STEP }, (_, i) => sampleRule({ id: `R${i}` })));
    const fake = fakeOperations();
    // Whether the tab's and the sheet's first opens would find their lists made, asked when the drawing starts.
    const madeAtDraw: boolean[][] = [];
    fake.operations.drawScheduleAhead = () => {
      const made = (steps: Generator<void, unknown, void>) => steps.next().done === true;
      const [events, reminders, today] = [eventStore.get(), reminderStore.get(), todayString()];
      madeAtDraw.push([made(sharedScheduleOrderSteps(events, reminders, today, fake.table)), made(searchReminderSteps(reminders, today, fake.table))]);
      return () => {};
    };
    await start(fake);
    expect(madeAtDraw).toEqual([]);
    await act(async () => vi.advanceTimersByTimeAsync(1_000));
    expect(madeAtDraw).toEqual([[true, true]]);
  });

  it("makes the tab's order before the search sheet's lists, which only a keystroke reads", async () => {
    const events = Array.from({ length: 3 * ORDERED_PER_STEP }, (_, i) => sampleEvent({ id: `E${i}`, start: "2026-03-20", end: "2026-03-20" }));
    const reminders = Array.from({ length: 3 * ORDERED_PER_STEP }, (_, i) => sampleRule({ id: `R${i}` }));
    eventStore.set(events);
    reminderStore.set(reminders);
    const fake = fakeOperations();
    await start(fake);
    const [stored, rules, today] = [eventStore.get(), reminderStore.get(), todayString()];
    const made = (steps: Generator<void, unknown, void>) => steps.next().done === true;
    // The slice in which each was first found made.
    let orderAt: number | null = null;
    let remindersAt: number | null = null;
    for (let slice = 0; slice < 100 && remindersAt === null; slice++) {
      await act(async () => vi.advanceTimersByTimeAsync(16));
      orderAt ??= made(sharedScheduleOrderSteps(stored, rules, today, fake.table)) ? slice : null;
      remindersAt ??= made(searchReminderSteps(rules, today, fake.table)) ? slice : null;
    }
    expect(orderAt).not.toBeNull();
    expect(remindersAt).not.toBeNull();
    expect(orderAt!).toBeLessThan(remindersAt!);
  });
});
