import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { SYNC_AFTER_CHANGE_MS, SYNC_INTERVAL_MS, useSyncTriggers } from "./syncDuty";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

interface Inputs {
  on: boolean;
  token: string | null;
  events: unknown;
  reminders: unknown;
}

const runSync = vi.fn();
function Triggers({ on, token, events, reminders }: Inputs) {
  useSyncTriggers({ on, token, runSync }, events, reminders);
  return null;
}

let root: Root;
let inputs: Inputs;
const show = (part: Partial<Inputs>) => act(async () => root.render(<Triggers {...(inputs = { ...inputs, ...part })} />));
const wait = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

beforeEach(() => {
  vi.useFakeTimers();
  runSync.mockClear();
  inputs = { on: true, token: "T", events: [], reminders: [] };
  root = createRoot(document.createElement("div"));
});
afterEach(async () => {
  await act(async () => root.unmount());
  vi.useRealTimers();
});

describe("sync triggers", () => {
  it("run at once, again 15 seconds later, then every 15 minutes", async () => {
    await show({});
    expect(runSync).toHaveBeenCalledTimes(1);
    await wait(SYNC_AFTER_CHANGE_MS);
    expect(runSync).toHaveBeenCalledTimes(2);
    await wait(SYNC_INTERVAL_MS - SYNC_AFTER_CHANGE_MS);
    expect(runSync).toHaveBeenCalledTimes(3);
    await wait(2 * SYNC_INTERVAL_MS);
    expect(runSync).toHaveBeenCalledTimes(5);
  });

  it("run 15 seconds after the last of several changes of either list", async () => {
    await show({});
    await wait(SYNC_AFTER_CHANGE_MS);
    runSync.mockClear();
    await show({ events: [1] });
    await wait(SYNC_AFTER_CHANGE_MS - 1000);
    await show({ reminders: [2] });
    await wait(SYNC_AFTER_CHANGE_MS - 1);
    expect(runSync).not.toHaveBeenCalled();
    await wait(1);
    expect(runSync).toHaveBeenCalledTimes(1);
  });

  it.each<[string, Partial<Inputs>]>([
    ["the switch is off", { on: false }],
    ["nobody is signed in", { token: null }],
  ])("stop every timer while %s, and run at once when it ends", async (_, stop) => {
    await show({});
    await show({ ...stop, events: [1] });
    runSync.mockClear();
    await wait(2 * SYNC_INTERVAL_MS);
    expect(runSync).not.toHaveBeenCalled();
    await show({ on: true, token: "T2" });
    expect(runSync).toHaveBeenCalledTimes(1);
  });

  it("start afresh for another token: at once, and the 15 minutes counted from then", async () => {
    await show({});
    await wait(SYNC_INTERVAL_MS - 1000);
    runSync.mockClear();
    await show({ token: "T2" });
    expect(runSync).toHaveBeenCalledTimes(1);
    await wait(SYNC_AFTER_CHANGE_MS);
    expect(runSync).toHaveBeenCalledTimes(2);
    await wait(SYNC_INTERVAL_MS - SYNC_AFTER_CHANGE_MS - 1);
    expect(runSync).toHaveBeenCalledTimes(2);
    await wait(1);
    expect(runSync).toHaveBeenCalledTimes(3);
  });
});
