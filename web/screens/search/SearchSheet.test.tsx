import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { newEvent } from "../../schedule/newEvent";
import { eventStore, reminderStore } from "../../schedule/stores";
import { sampleRule } from "../../schedule/testSupport/sampleRecords";
import { SearchSheet } from "./SearchSheet";
import * as shared from "./sharedSearchRecords";
import "../../shared/testSupport/stillResizeObserver";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

// No pack and no lunar table: the sheet searches the records alone.
vi.mock("../../calendar-core/dataPackRuntime", () => ({
  openDataPack: () => new Promise(() => {}),
  openedDataPack: () => undefined,
  loadLunarTable: () => new Promise(() => {}),
  loadedLunarTable: () => undefined,
}));
vi.mock("./sharedSearchRecords", async (original) => {
  const real = await original<typeof import("./sharedSearchRecords")>();
  return { ...real, searchEvents: vi.fn(real.searchEvents), searchReminders: vi.fn(real.searchReminders), sharedSearchNames: vi.fn(real.sharedSearchNames) };
});

let root: Root;
let host: HTMLElement;
beforeEach(() => {
  host = document.createElement("div");
  document.body.append(host);
  root = createRoot(host);
});
afterEach(() => {
  act(() => root.unmount());
  host.remove();
  eventStore.set([]);
  reminderStore.set([]);
});

/** Types `text` into the sheet's field as a user does. */
function type(text: string) {
  const field = document.querySelector<HTMLInputElement>(".search-head input")!;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  act(() => {
    setValue.call(field, text);
    field.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

const shownRows = () => [...document.querySelectorAll(".search-sheet section")].map((section) => [
  section.querySelector("h2")?.textContent,
  [...section.querySelectorAll("li[data-row] .search-row > span")].map((row) => row.textContent),
]);

describe("the search sheet", () => {
  it("opens without preparing the records or the names, and the first keystroke finds them; a blank line again finds nothing", () => {
    eventStore.set([{ ...newEvent("2026-03-15"), id: "E1", title: "Dentist" }]);
    reminderStore.set([sampleRule({ id: "R1", title: "Mum's birthday" })]);
    act(() => root.render(<SearchSheet onPickDate={() => {}} onClose={() => {}} />));
    expect(shared.searchEvents).not.toHaveBeenCalled();
    expect(shared.searchReminders).not.toHaveBeenCalled();
    expect(shared.sharedSearchNames).not.toHaveBeenCalled();
    expect(shownRows()).toEqual([]);

    type("d");
    expect(shownRows()).toEqual([
      ["Events", ["Dentist"]],
      ["Reminders", ["Mum's birthday"]],
    ]);
    type("  ");
    expect(shownRows()).toEqual([]);
    expect(document.querySelector(".footnote")).toBeNull();
  });
});
