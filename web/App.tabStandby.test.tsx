import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { App } from "./App";
import { newEvent } from "./schedule/newEvent";
import { eventStore } from "./schedule/stores";
import { mainAreaInSight } from "./screens/mainArea";
import { REST_MS } from "./screens/pointerRest";
import "./shared/testSupport/stillResizeObserver";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

// The calendar stands in as a plain screen; the Events screen is the real one.
vi.mock("./screens/CalendarScreen", () => ({ CalendarScreen: () => <section className="cal" /> }));
vi.mock("./screens/backgroundDuties", () => ({ useBackgroundDuties: () => {} }));
// Whether the page's first seconds are over, as the Events screen drawn ahead once tells.
const ahead = vi.hoisted(() => ({ drawn: true }));
vi.mock("./screens/scheduleScreenAhead", () => ({ scheduleScreenDrawnAhead: () => ahead.drawn }));

let root: Root;
let container: HTMLElement;
beforeEach(() => {
  ahead.drawn = true;
  vi.useFakeTimers();
  localStorage.clear();
  eventStore.set([]);
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  act(() => root.render(<App />));
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
  vi.useRealTimers();
});

const CALENDAR = 0;
const PICK = 1;
const EVENTS = 2;
const tab = (index: number) => container.querySelectorAll<HTMLButtonElement>("nav.tabbar > button")[index]!;
const mains = () => [...container.querySelectorAll<HTMLElement>(".app > main")];
const inSight = () => {
  const shown = mains().filter((main) => !main.hasAttribute("aria-hidden"));
  expect(shown).toHaveLength(1);
  return shown[0]!;
};
const standby = () => container.querySelector<HTMLElement>("main.tab-standby");
/** The pointer moving on a tab, or leaving it (React takes a leave from the pointer going out). */
const pointer = (index: number, type: "pointermove" | "pointerout", { buttons = 0, pointerType = "mouse" } = {}) =>
  act(() => {
    // jsdom has no PointerEvent: a mouse event carries the pointer's kind.
    const event = new MouseEvent(type, { bubbles: true, relatedTarget: document.body, buttons });
    Object.defineProperty(event, "pointerType", { value: pointerType });
    tab(index).dispatchEvent(event);
  });
const wait = (ms: number) => act(async () => void vi.advanceTimersByTime(ms));
const rest = () => wait(REST_MS + 30);
/** A click as the pointer gives it: the button takes the focus, then the click. */
const click = (index: number) =>
  act(() => {
    tab(index).focus();
    tab(index).click();
  });

describe("the Events screen drawn on standby", () => {
  it("is drawn once the pointer rests on its tab, out of sight and unheard, and the click shows that very screen", async () => {
    // Passing over the tab draws nothing.
    pointer(EVENTS, "pointermove");
    await wait(20);
    pointer(EVENTS, "pointerout");
    await wait(200);
    expect(mains()).toHaveLength(1);

    pointer(EVENTS, "pointermove");
    await rest();
    const calendar = inSight();
    expect(calendar.querySelector(".cal")).not.toBeNull();
    const waiting = standby()!;
    expect(waiting.querySelector(".sched-head")).not.toBeNull();
    expect(waiting.className).toBe("content tab-standby");
    expect(waiting.getAttribute("aria-hidden")).toBe("true");
    expect(waiting.hasAttribute("inert")).toBe(true);
    // The calendar's tab is still the current one, and sheets still go where the calendar is.
    expect(tab(CALENDAR).getAttribute("aria-current")).toBe("page");
    expect(mainAreaInSight()).toBe(calendar);

    // The standby is live: a record saved now is on it when it is shown.
    act(() => eventStore.set([{ ...newEvent("2026-06-04"), title: "Dinner", isAllDay: true }]));
    const screen = waiting.querySelector(".page");
    click(EVENTS);
    expect(inSight()).toBe(waiting);
    expect(waiting.querySelector(".page")).toBe(screen);
    expect(waiting.className).toBe("content");
    expect(waiting.hasAttribute("inert")).toBe(false);
    expect([...waiting.querySelectorAll(".sched-row b")].map((title) => title.textContent)).toEqual(["Dinner"]);
    expect(tab(EVENTS).className).toBe("tab on");
    expect(tab(EVENTS).getAttribute("aria-current")).toBe("page");
    expect(document.activeElement).toBe(tab(EVENTS));
    // The calendar is out of sight and unheard at once, but made inert only as it goes:
    // a whole screen made inert would restyle all of it in the frame that shows the new one.
    expect(calendar.className).toBe("content tab-standby");
    expect(calendar.getAttribute("aria-hidden")).toBe("true");
    expect(calendar.hasAttribute("inert")).toBe(false);
    await wait(200);
    expect(mains()).toEqual([waiting]);
    expect(calendar.isConnected).toBe(false);
    expect(calendar.hasAttribute("inert")).toBe(true);
  });

  it("stands before the screen in sight once a tab was swapped in, and sheets still go to the one in sight", async () => {
    pointer(EVENTS, "pointermove");
    await rest();
    click(EVENTS);
    await wait(200);
    pointer(EVENTS, "pointerout");
    click(CALENDAR);
    const calendar = inSight();
    pointer(EVENTS, "pointermove");
    await rest();
    expect(mains()).toEqual([standby(), calendar]);
    expect(mainAreaInSight()).toBe(calendar);
  });

  it.each([
    ["a press", () => pointer(EVENTS, "pointermove", { buttons: 1 })],
    ["a touch", () => pointer(EVENTS, "pointermove", { pointerType: "touch" })],
    ["a rest on a tab whose screen is not drawn on rest", () => pointer(PICK, "pointermove")],
    [
      "a rest before the screen was drawn ahead once, in the page's first seconds",
      () => {
        ahead.drawn = false;
        pointer(EVENTS, "pointermove");
      },
    ],
  ])("is not drawn for %s", async (_, move) => {
    move();
    await rest();
    expect(mains()).toHaveLength(1);
  });

  it("goes when the pointer leaves the tab, and a click with no rest draws the screen in place", async () => {
    pointer(EVENTS, "pointermove");
    await rest();
    expect(standby()).not.toBeNull();
    pointer(EVENTS, "pointerout");
    await wait(0);
    expect(mains()).toHaveLength(1);

    const calendar = inSight();
    click(EVENTS);
    await wait(0);
    expect(mains()).toHaveLength(1);
    expect(calendar.isConnected).toBe(false);
    expect(inSight().querySelector(".sched-head")).not.toBeNull();
  });
});
