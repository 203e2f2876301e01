import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { EventEditor } from "./EventEditor";
import { EVENTS_KEY, eventStore } from "../../schedule/stores";
import { sampleEvent } from "../../schedule/testSupport/sampleRecords";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

const record = sampleEvent({ recurrence: "weekly" });

let root: Root;
beforeEach(() => {
  localStorage.clear();
  eventStore.set([record]);
  document.body.innerHTML = '<main class="content"></main>';
  root = createRoot(document.body.appendChild(document.createElement("div")));
  act(() => root.render(<EventEditor record={record} occurrence="2025-03-10" onClose={() => {}} />));
});
afterEach(() => act(() => root.unmount()));

/** Types into an input as the browser reports it: the new value, then an input event. */
function type(input: HTMLInputElement, value: string) {
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  act(() => {
    setValue.call(input, value);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

const titleInput = () => document.querySelector<HTMLInputElement>('[role="dialog"] input')!;
const startInput = () => document.querySelectorAll<HTMLInputElement>('[role="dialog"] input[type="date"]')[0]!;

describe("the event editor's working copy", () => {
  it("is not reset when the stored list changes under it (a sync or an import)", () => {
    type(titleInput(), "Stand-up meeting");
    act(() => void eventStore.set([{ ...record, title: "Renamed elsewhere" }]));
    expect(titleInput().value).toBe("Stand-up meeting");
  });

  it("leaves a half-typed date alone while it has the focus, and shows the stored day once left", () => {
    const start = startInput();
    act(() => start.focus());
    // An unfinished date reads as empty; the editor ignores it.
    type(start, "");
    act(() => void eventStore.set([{ ...record, title: "Redrawn" }]));
    expect(start.value).toBe("");
    act(() => start.blur());
    expect(start.value).toBe("2025-03-03");
  });
});

describe("a save", () => {
  it("is in storage when the sheet closes, so a program ended right after keeps it", () => {
    let storedAtClose: { title: string }[] = [];
    act(() =>
      root.render(
        <EventEditor
          record={record}
          occurrence={null}
          onClose={() => (storedAtClose = JSON.parse(localStorage.getItem(EVENTS_KEY) ?? "[]"))}
        />,
      ),
    );
    type(titleInput(), "Kept at once");
    act(() => titleInput().form!.requestSubmit());
    expect(storedAtClose.map((event) => event.title)).toEqual(["Kept at once"]);
  });
});
