import { act } from "react";
import { createRoot } from "react-dom/client";
import type { RegionKey } from "../words/valueLists";
import { LunarMonthTable } from "./lunarMonthTable";
import { useLunarLookup } from "./useLunarLookup";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

const chinaTable = new LunarMonthTable([]);
const japanTable = new LunarMonthTable([]);

/** A loader whose every request waits until the test settles it. */
function scriptedLoader() {
  const waiting: { region: RegionKey; resolve(t: LunarMonthTable): void; reject(e: Error): void }[] = [];
  const load = (region: RegionKey) =>
    new Promise<LunarMonthTable>((resolve, reject) => waiting.push({ region, resolve, reject }));
  const settle = async (region: RegionKey, outcome: LunarMonthTable | Error) => {
    const request = waiting.find((w) => w.region === region)!;
    await act(async () => (outcome instanceof Error ? request.reject(outcome) : request.resolve(outcome)));
  };
  return { load, settle };
}

async function mount(
  load: (region: RegionKey) => Promise<LunarMonthTable>,
  region: RegionKey,
  loaded?: (region: RegionKey) => LunarMonthTable | undefined,
) {
  const seen: (LunarMonthTable | null)[] = [];
  function Probe({ region }: { region: RegionKey }) {
    seen.push(useLunarLookup(region, load, loaded));
    return null;
  }
  const root = createRoot(document.createElement("div"));
  await act(async () => root.render(<Probe region={region} />));
  return {
    first: () => seen[0],
    last: () => seen.at(-1),
    setRegion: (next: RegionKey) => act(async () => root.render(<Probe region={next} />)),
    unmount: () => act(() => root.unmount()),
  };
}

describe("useLunarLookup", () => {
  it("is none until the table loads, keeps it through a region change until the new one arrives", async () => {
    const { load, settle } = scriptedLoader();
    const probe = await mount(load, "taiwan");
    expect(probe.last()).toBeNull();
    await settle("taiwan", chinaTable);
    expect(probe.last()).toBe(chinaTable);

    await probe.setRegion("japan");
    expect(probe.last()).toBe(chinaTable);
    await settle("japan", japanTable);
    expect(probe.last()).toBe(japanTable);
    await probe.unmount();
  });

  it("becomes none when the new region's load fails", async () => {
    const { load, settle } = scriptedLoader();
    const probe = await mount(load, "taiwan");
    await settle("taiwan", chinaTable);
    await probe.setRegion("korea");
    await settle("korea", new Error("offline"));
    expect(probe.last()).toBeNull();
    await probe.unmount();
  });

  it("drops a result that arrives after the region changed again", async () => {
    const { load, settle } = scriptedLoader();
    const probe = await mount(load, "japan");
    await probe.setRegion("taiwan");
    await settle("taiwan", chinaTable);
    await settle("japan", japanTable);
    expect(probe.last()).toBe(chinaTable);
    await probe.unmount();
  });

  it("has a table that has already loaded in its first render", async () => {
    const { load } = scriptedLoader();
    const probe = await mount(load, "taiwan", (region) => (region === "taiwan" ? chinaTable : undefined));
    expect(probe.first()).toBe(chinaTable);
    await probe.setRegion("japan");
    expect(probe.last()).toBe(chinaTable); // the previous one, until japan's arrives
    await probe.unmount();
  });
});
