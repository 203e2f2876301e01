import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { goldenEvent } from "../../account/archive/archive.fixture";
import { SYNC_BASELINE_KEY } from "../../account/sync/syncBaseline";
import { SYNC_SHADOW_KEY } from "../../account/sync/syncStorage";
import { unreadableKey } from "../../schedule/recordStore";
import { EVENTS_KEY, eventStore } from "../../schedule/stores";
import type { UiLanguage } from "../../words/languages";
import { DataInventoryScreen } from "./DataInventoryScreen";

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let host: HTMLElement;
const render = (language: UiLanguage) =>
  act(() => {
    host = document.body.appendChild(document.createElement("div"));
    root = createRoot(host);
    root.render(<DataInventoryScreen language={language} onBack={() => {}} />);
  });
const counts = () => [...host.querySelectorAll(".group:first-of-type .row .footnote")].slice(0, 2).map((node) => node.textContent);

afterEach(() => {
  act(() => root.unmount());
  host.remove();
  eventStore.set([]);
  localStorage.clear();
});

describe("the stored-data inventory", () => {
  it("counts follow the event store at once, in the page's language", async () => {
    await render("en");
    expect(counts()).toEqual(["0 items", "0 items"]);
    act(() => void eventStore.set([goldenEvent]));
    expect(counts()).toEqual(["1 item", "0 items"]);
    act(() => void eventStore.set([]));
    expect(counts()).toEqual(["0 items", "0 items"]);
    act(() => root.render(<DataInventoryScreen language="zh-Hant" onBack={() => {}} />));
    act(() => void eventStore.set([goldenEvent]));
    expect(counts()).toEqual(["1 項", "0 項"]);
  });

  it("lists the cloud copy while the device knows an account it synced with, signed in or not", async () => {
    localStorage.setItem(SYNC_SHADOW_KEY, JSON.stringify({ cursor: 3, records: {}, accountEmail: "a@example.com" }));
    await render("en");
    expect(host.querySelector(".row[data-kind=cloudBackup] .footnote")!.textContent).toMatch(/even after sync off or sign out/);
  });

  it("still lists the cloud copy, and no sync copy, once the device's sync database is lost", async () => {
    localStorage.setItem(SYNC_BASELINE_KEY, JSON.stringify({ accountEmail: "a@example.com", endedAt: 1, cursor: 3 }));
    await render("en");
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(host.querySelector(".row[data-kind=cloudBackup]")).not.toBeNull();
    expect(host.querySelector(".row[data-kind=syncCopy]")).toBeNull();
  });

  it("offers to discard the copy of an unreadable list only after a confirm", async () => {
    localStorage.setItem(unreadableKey(EVENTS_KEY), "[{broken");
    await render("en");
    const discard = () => host.querySelector<HTMLButtonElement>(".row[data-kind=unreadable] button")!;
    const answer = (index: 0 | 1) => host.querySelectorAll<HTMLButtonElement>("[role=alertdialog] button")[index]!;
    act(() => discard().click());
    act(() => answer(0).click()); // Cancel
    expect(localStorage.getItem(unreadableKey(EVENTS_KEY))).toBe("[{broken");
    act(() => discard().click());
    act(() => answer(1).click()); // Discard
    expect(localStorage.getItem(unreadableKey(EVENTS_KEY))).toBeNull();
    expect(host.querySelector(".row[data-kind=unreadable]")).toBeNull();
  });
});
