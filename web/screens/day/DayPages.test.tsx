import { act, useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import { newEvent } from "../../schedule/newEvent";
import { eventStore } from "../../schedule/stores";
import { calendarDateKey, type CalendarDate } from "../calendar/calendarDate";
import { DayPages, useRestingDay } from "./DayPages";
import "../../shared/testSupport/stillResizeObserver";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

const record = { yi: [], ji: [], hours: [], advanced: [], spirits: [], localNotes: [], astronomical: [], headers: {},
  grade: { text: "Good" }, clash: { text: "Rat" }, disclaimer: "" } as unknown as AlmanacDay;
const june = (day: number): CalendarDate => ({ year: 2026, month: 6, day });
const DAYS = [1, 2, 3, 4, 5].map(june);
const records = new Map(DAYS.map((date) => [calendarDateKey(date), { ...record }]));

/** A row of day buttons beside the pane, as the month grid calls the pane. */
function Calendar() {
  const [selected, setSelected] = useState(june(1));
  const [resting, onPointerDay] = useRestingDay();
  return (
    <>
      {DAYS.map((date) => (
        <button key={date.day} data-day={date.day} onClick={() => setSelected(date)}
          onPointerMove={() => onPointerDay(date)} onPointerLeave={() => onPointerDay(null)} />
      ))}
      {/* The keyboard's way: a selection with no pointer over the day. */}
      <button className="key-5" onClick={() => setSelected(june(5))} />
      <div className="cal-detail">
        <DayPages selected={selected} resting={resting} records={records} lunar={null} />
      </div>
    </>
  );
}

let root: Root;
let container: HTMLElement;
beforeEach(() => {
  vi.useFakeTimers();
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  act(() => root.render(<Calendar />));
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
  vi.useRealTimers();
  eventStore.set([]);
});

const button = (day: number) => container.querySelector<HTMLElement>(`[data-day="${day}"]`)!;
const pointer = (kind: "move" | "out", day: number) =>
  act(() => void button(day).dispatchEvent(new MouseEvent(`pointer${kind}`, { bubbles: true })));
const wait = (ms: number) => act(async () => void vi.advanceTimersByTime(ms));
const pages = () => [...container.querySelectorAll<HTMLElement>("article.detail")];
const inSight = () => container.querySelectorAll<HTMLElement>(".day-slot:not([aria-hidden])");
const shownPage = () => {
  const [slot, ...more] = inSight();
  expect(more).toHaveLength(0);
  return slot!.querySelector<HTMLElement>("article.detail")!;
};
const dayOf = (page: Element) => page.querySelector(".day-number")?.textContent;

describe("the page of the day the pointer rests on", () => {
  it("is drawn out of sight once the pointer has stayed, and clicking the day shows that very page", async () => {
    // Passing over a day draws nothing.
    pointer("move", 2);
    await wait(20);
    pointer("out", 2);
    await wait(200);
    expect(pages()).toHaveLength(1);

    pointer("move", 3);
    await wait(100);
    expect(pages().map(dayOf)).toEqual(["1", "3"]);
    const standby = pages()[1]!.closest<HTMLElement>(".day-slot")!;
    expect(standby.getAttribute("aria-hidden")).toBe("true");
    expect(standby.hasAttribute("inert")).toBe(true);
    expect(standby.classList.contains("day-standby")).toBe(true);
    expect(dayOf(shownPage())).toBe("1");

    const drawnAhead = pages()[1];
    act(() => button(3).click());
    expect(shownPage()).toBe(drawnAhead);
    expect(dayOf(shownPage())).toBe("3");
    expect(shownPage().closest(".day-slot")!.hasAttribute("inert")).toBe(false);
    // The page left behind is out of sight and unheard at once, but made inert only as it goes:
    // making a whole page inert would restyle all of it in the frame that shows the new one.
    const left = pages()[0]!.closest<HTMLElement>(".day-slot")!;
    expect(dayOf(pages()[0]!)).toBe("1");
    expect(left.classList.contains("day-standby")).toBe(true);
    expect(left.getAttribute("aria-hidden")).toBe("true");
    expect(left.hasAttribute("inert")).toBe(false);
    // The page left behind goes once the new one is on screen; coming back to it starts afresh.
    await wait(200);
    expect(pages()).toHaveLength(1);
    expect(left.hasAttribute("inert")).toBe(true);

    // A page drawn ahead into that slot again stands by inert.
    pointer("move", 2);
    await wait(100);
    expect(pages().map(dayOf)).toEqual(["2", "3"]);
    expect(left.hasAttribute("inert")).toBe(true);
  });

  it("is current when shown: a record saved after it was drawn is on it", async () => {
    pointer("move", 4);
    await wait(100);
    expect(pages()[1]!.querySelector(".day-items")).toBeNull();
    act(() => eventStore.set([{ ...newEvent("2026-06-04"), title: "Dinner", isAllDay: true }]));
    act(() => button(4).click());
    expect(dayOf(shownPage())).toBe("4");
    expect([...shownPage().querySelectorAll(".day-items > li")].map((li) => li.textContent)).toEqual(["DinnerNever"]);
  });

  it("is not drawn by a selection elsewhere: another day is drawn in place, with no second page", async () => {
    pointer("move", 3);
    await wait(100);
    act(() => button(3).click());
    await wait(200);
    const page = shownPage();
    // The pointer still rests on the 3rd, the keyboard moves on.
    act(() => container.querySelector<HTMLElement>(".key-5")!.click());
    expect(pages()).toEqual([page]);
    expect(dayOf(page)).toBe("5");
  });
});
