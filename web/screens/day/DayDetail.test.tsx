import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import type { AlmanacDay, AlmanacItem } from "../../calendar-core/almanacDay";
import { newEvent } from "../../schedule/newEvent";
import { newReminderRule } from "../../schedule/reminderRule";
import { eventStore, reminderStore } from "../../schedule/stores";
import type { CalendarDate } from "../calendar/calendarDate";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { DayDetail } from "./DayDetail";
import { STILL_AFTER_INPUT_MS } from "../drawAhead";
import { drawDayPagesAhead, prepareDayPage, type AheadDay, type DayPreparation } from "./dayPagesAhead";
import { doubleHourIndex } from "./doubleHours";
import { shareTitleForDate } from "./shareTitleForDate";
import "../../shared/testSupport/stillResizeObserver";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

const item = (text: string): AlmanacItem => ({
  text, provenance: null, sources: [], termKey: null, kind: "", editorialTranslation: false, uncertainTranslation: false,
});
const items = (prefix: string, n: number) => Array.from({ length: n }, (_, i) => item(`${prefix}${i + 1}`));
const BRANCHES = ["子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"];

function record(yi: number, ji: number): AlmanacDay {
  return {
    headers: { iso: "Monday · Week 23", us: "Monday · Week 23", hidden: "Monday" },
    astronomical: [item("Bing-Wu year"), item("Lunar month 4, day 16")],
    monthCommandIndex: null,
    termWithoutMoment: null,
    grade: item("Good"),
    tier: "good",
    rawGrade: null,
    clash: item("Clashes with the Rat"),
    officer: null,
    yi: items("yi", yi),
    ji: items("ji", ji),
    hours: BRANCHES.map((branch, i) => ({ branch, auspicious: i % 2 === 0 })),
    hourItems: [],
    advanced: [],
    spirits: [],
    localTitle: null,
    localNotes: [],
    verificationNote: "",
    disclaimer: "Sample data.",
    provenanceFooter: null,
    grid: [],
    gridIsTerm: 0,
    gridBadge: null,
  };
}

let root: Root;
let container: HTMLElement;
beforeEach(() => {
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
  vi.useRealTimers();
  eventStore.set([]);
  reminderStore.set([]);
});

const JUNE_1: CalendarDate = { year: 2026, month: 6, day: 1 };
const show = (day: AlmanacDay, date: CalendarDate = JUNE_1) =>
  act(() => root.render(<DayDetail record={day} date={date} lunar={null} />));
const texts = (selector: string) => [...container.querySelectorAll(selector)].map((e) => e.textContent);
const toggle = () => container.querySelector<HTMLButtonElement>(".yiji-more");

describe("favourable and unfavourable lists", () => {
  it("collapse to six when the longer list has more, and expand together", () => {
    show(record(7, 3));
    expect(texts(".yiji-col")).toHaveLength(2);
    expect(container.querySelectorAll(".yiji-col:first-child .terms > li")).toHaveLength(6);
    expect(container.querySelectorAll(".yiji-col:nth-child(2) .terms > li")).toHaveLength(3);
    expect(toggle()?.textContent).toBe("Show all");
    expect(toggle()?.getAttribute("aria-expanded")).toBe("false");
    act(() => toggle()!.click());
    expect(container.querySelectorAll(".yiji-col:first-child .terms > li")).toHaveLength(7);
    expect(toggle()?.textContent).toBe("Show less");
    expect(toggle()?.getAttribute("aria-expanded")).toBe("true");
  });

  it("need no toggle at six and six, and show a dash for an empty list", () => {
    show(record(6, 6));
    expect(toggle()).toBeNull();
    show(record(2, 0));
    expect(texts(".yiji-col:nth-child(2)")).toEqual(["Unfavourable—"]);
  });
});

describe("another day", () => {
  it("is drawn in place, its lists closed again, also on coming back to a day", () => {
    const JUNE_2: CalendarDate = { year: 2026, month: 6, day: 2 };
    show(record(7, 3));
    const page = container.querySelector("article");
    const hours = [...container.querySelectorAll(".hours > li")];
    act(() => toggle()!.click());
    show(record(8, 3), JUNE_2);
    expect(container.querySelector("article")).toBe(page);
    expect([...container.querySelectorAll(".hours > li")]).toEqual(hours);
    expect(texts(".day-number")).toEqual(["2"]);
    expect(toggle()?.getAttribute("aria-expanded")).toBe("false");
    expect(container.querySelectorAll(".yiji-col:first-child .terms > li")).toHaveLength(6);
    act(() => toggle()!.click());
    show(record(7, 3));
    expect(toggle()?.getAttribute("aria-expanded")).toBe("false");
  });
});

describe("double-hours and distance", () => {
  it.each([
    [23, 0], [0, 0], [1, 1], [2, 1], [12, 6], [21, 11], [22, 11],
  ])("hour %i lies in double-hour %i", (hour, index) => {
    expect(doubleHourIndex(hour)).toBe(index);
  });

  it("marks the current double-hour on today's page only", () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2026, 5, 1, 23, 30));
    show(record(1, 1));
    expect(texts(".hours > .now")).toEqual(["子Now"]);
    expect(container.querySelector(".distance")).toBeNull();
    vi.setSystemTime(new Date(2026, 5, 1, 1, 0));
    show(record(1, 1));
    expect(texts(".hours > .now")).toEqual(["丑Now"]);
    // The page learns of another date the way it would in the program: the window's return.
    vi.setSystemTime(new Date(2026, 4, 31, 12, 0));
    act(() => window.dispatchEvent(new Event("focus")));
    expect(container.querySelector(".hours > .now")).toBeNull();
    expect(texts(".distance")).toEqual(["In 1 day"]);
  });
});

describe("schedule card", () => {
  it("lists a span on each of its days and reminders whose next occurrence is the day", () => {
    const trip = { ...newEvent("2026-05-31"), end: "2026-06-02" as const, title: "Trip", isAllDay: true };
    const meeting = { ...newEvent("2026-06-01"), title: "Meeting" };
    const birthday = {
      ...newReminderRule(0, 540), kind: "birthday" as const, title: "Mum", usesLunarCalendar: false,
      gregorianAnchor: "1960-06-01" as const, isEnabled: false,
    };
    act(() => {
      eventStore.set([trip, meeting]);
      reminderStore.set([birthday]);
    });
    show(record(1, 1));
    expect(texts(".day-items > li")).toEqual(["TripNever", "Meeting09:00 · Never", "MumBirthday"]);
    show(record(1, 1), { year: 2026, month: 6, day: 2 });
    expect(texts(".day-items > li")).toEqual(["TripNever"]);
    show(record(1, 1), { year: 2026, month: 6, day: 3 });
    expect(container.querySelector(".day-items")).toBeNull();
  });
});

test.each([
  ["ko", "3월 1일"],
  ["en", "March 1"],
  ["zh-Hant", "3月1日"],
  ["ja", "3月1日"],
] as const)("share title in %s: %s", (language, title) => {
  expect(shareTitleForDate(language, { year: 2025, month: 3, day: 1 })).toBe(title);
});

describe("pages drawn ahead", () => {
  const day = (n: number): AheadDay => ({ date: { ...JUNE_1, day: n }, record: record(1, 1) });

  it.each([
    ["a pane with no width", () => container, 0],
    ["a host out of the page", () => document.createElement("div"), 400],
  ] as const)("with %s work out the day's figures and draw no page", (_name, host, width) => {
    const target = host();
    const { parts } = prepareDayPage(target, width, day(9), null);
    for (const part of parts) expect(part()).toBe(true);
    expect(parts).toHaveLength(3);
    expect(target.children).toHaveLength(0);
  });

  it("work out the day's figures, then draw its page away from the page and lay it out inside the host, out of sight, within one part", async () => {
    const { parts } = prepareDayPage(container, 400, day(9), null);
    const page = parts.at(-1)!;
    for (const figures of parts.slice(0, -1)) expect(figures()).toBe(true);
    const seen: MutationRecord[] = [];
    // What the box held when it stood in the page (it is unmounted a part later).
    const shownDays: (string | null | undefined)[] = [];
    const watch = new MutationObserver((records) => {
      seen.push(...records);
      for (const node of records.flatMap((change) => [...change.addedNodes])) {
        if (node instanceof HTMLElement) shownDays.push(node.querySelector("article.detail .day-number")?.textContent);
      }
    });
    watch.observe(container, { childList: true, subtree: true });
    let done = false;
    // Drawn, laid out, then unmounted: a few parts at most.
    for (let part = 0; part < 5 && !done; part++) await act(async () => void (done = page()));
    expect(done).toBe(true);
    const changes = [...seen, ...watch.takeRecords()];
    watch.disconnect();
    const added = changes.flatMap((change) => [...change.addedNodes]);
    const removed = changes.flatMap((change) => [...change.removedNodes]);
    expect(added).toHaveLength(1);
    expect(removed).toEqual(added);
    const box = added[0] as HTMLElement;
    expect(box.matches(".cal-detail[aria-hidden=true]")).toBe(true);
    expect(box.style.visibility).toBe("hidden");
    expect(shownDays).toEqual(["9"]);
    expect(container.children).toHaveLength(0);
  });

  // The slices run by hand: each run is one idle period, with time for one part.
  let slice: (() => boolean) | null = null;
  const slices = (work: (timeLeft: () => boolean) => boolean) => {
    slice = () => work(() => false);
    return () => {};
  };
  const runToEnd = () => {
    while (!slice!()) {}
  };

  it("are prepared in order, a part a slice, once each per lunar table, only once input has been still", () => {
    let since = STILL_AFTER_INPUT_MS;
    const drawn: number[] = [];
    const prepare = (d: AheadDay): DayPreparation => ({ parts: [() => true, () => drawn.push(d.date.day) > 0], stop: () => {} });
    const days = [day(3), day(1), day(2)];
    const ahead = (lunar: LunarMonthTable | null, list = days) => drawDayPagesAhead({ days: list, lunar, prepare, slices, sinceInput: () => since });

    ahead(null);
    expect(slice!()).toBe(false);
    expect(drawn).toEqual([]);
    expect(slice!()).toBe(false);
    expect(drawn).toEqual([3]);
    // A key just pressed: nothing is done until input has been still long enough.
    since = 200;
    expect(slice!()).toBe(false);
    expect(slice!()).toBe(false);
    expect(drawn).toEqual([3]);
    since = STILL_AFTER_INPUT_MS;
    runToEnd();
    expect(drawn).toEqual([3, 1, 2]);

    ahead(null);
    expect(slice!()).toBe(true);
    ahead({} as LunarMonthTable);
    runToEnd();
    expect(drawn).toEqual([3, 1, 2, 3, 1, 2]);
  });

  it("ask a part that is not done again in a later slice, and take down the day under way when stopped", () => {
    const stopped: number[] = [];
    const prepare = (d: AheadDay): DayPreparation => ({ parts: [() => false], stop: () => void stopped.push(d.date.day) });
    const stop = drawDayPagesAhead({ days: [day(4), day(5)], lunar: null, prepare, slices: (work) => {
      slice = () => work(() => true);
      return () => {};
    }, sinceInput: () => STILL_AFTER_INPUT_MS });
    expect(slice!()).toBe(false);
    expect(slice!()).toBe(false);
    stop();
    expect(stopped).toEqual([4]);
  });
});
