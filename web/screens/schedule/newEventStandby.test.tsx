import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { EVENTS_KEY, eventStore } from "../../schedule/stores";
import { ScheduleScreen } from "../ScheduleScreen";
import { REST_MS } from "../pointerRest";
import "../../shared/testSupport/stillResizeObserver";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
beforeEach(() => {
  localStorage.clear();
  eventStore.set([]);
  document.body.innerHTML = '<main class="content"></main>';
  root = createRoot(document.querySelector("main")!);
  act(() => root.render(<ScheduleScreen />));
});
afterEach(() => act(() => root.unmount()));

const newEventButton = () => document.querySelector<HTMLButtonElement>(".sched-actions button")!;
const dialog = () => document.querySelector<HTMLElement>('[role="dialog"]');
const standby = () => document.querySelector<HTMLElement>(".sheet-back.sheet-standby");
const titleInput = () => dialog()!.querySelector("input")!;

/** The pointer moving on the button, or leaving it (React takes a leave from the pointer going out). */
const pointer = (type: "pointermove" | "pointerout", buttons = 0) =>
  act(() => {
    newEventButton().dispatchEvent(new MouseEvent(type, { bubbles: true, buttons, relatedTarget: document.body }));
  });
const rest = () => act(() => new Promise((done) => setTimeout(done, REST_MS + 30)));
/** A click as the pointer gives it: the button takes the focus, then the click. */
const click = () =>
  act(() => {
    newEventButton().focus();
    newEventButton().click();
  });
const press = (key: string) =>
  act(() => {
    (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
  });

function type(input: HTMLInputElement, value: string) {
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  act(() => {
    setValue.call(input, value);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

describe("the New-event editor drawn on standby", () => {
  it("is drawn once the pointer rests on New event, out of sight and unheard, and the click opens that very sheet", async () => {
    pointer("pointermove");
    await rest();
    const back = standby()!;
    expect(back).not.toBeNull();
    expect(back.getAttribute("aria-hidden")).toBe("true");
    expect(back.hasAttribute("inert")).toBe(true);
    expect(dialog()).toBeNull();
    expect(document.activeElement).toBe(document.body);
    // No modal yet: Escape closes nothing and leaves it drawn.
    press("Escape");
    expect(standby()).toBe(back);

    const sheet = back.querySelector(".sheet");
    click();
    expect(dialog()).toBe(sheet);
    expect(back.className).toBe("sheet-back");
    expect(back.hasAttribute("aria-hidden")).toBe(false);
    expect(back.hasAttribute("inert")).toBe(false);
    expect(dialog()!.getAttribute("aria-modal")).toBe("true");
    expect(document.activeElement).toBe(titleInput());

    press("Escape");
    expect(dialog()).toBeNull();
    expect(standby()).toBeNull();
    expect(document.activeElement).toBe(newEventButton());
  });

  it.each([
    ["a click with no rest before it", () => pointer("pointermove")],
    ["a pointer that left the button", async () => (pointer("pointermove"), await rest(), pointer("pointerout"))],
    ["a pointer pressed while it moved", async () => (pointer("pointermove", 1), await rest())],
  ])("is not there after %s, and the click draws the editor on opening", async (_, before) => {
    await before();
    expect(standby()).toBeNull();
    click();
    expect(dialog()).not.toBeNull();
    expect(document.activeElement).toBe(titleInput());
  });

  it("saves its own new record once, and the next rest draws a new one", async () => {
    pointer("pointermove");
    await rest();
    click();
    type(titleInput(), "Drawn ahead");
    act(() => titleInput().form!.requestSubmit());
    expect(dialog()).toBeNull();
    const stored: { id: string; title: string }[] = JSON.parse(localStorage.getItem(EVENTS_KEY)!);
    expect(stored.map((event) => event.title)).toEqual(["Drawn ahead"]);

    pointer("pointermove");
    await rest();
    click();
    expect(dialog()!.querySelector(".sheet-title")!.textContent).toBe("New event");
    expect(titleInput().value).toBe("");
    type(titleInput(), "Second");
    act(() => titleInput().form!.requestSubmit());
    const both: { id: string }[] = JSON.parse(localStorage.getItem(EVENTS_KEY)!);
    expect(both).toHaveLength(2);
    expect(both[1]!.id).not.toBe(stored[0]!.id);
  });
});
