import { act } from "react";
import { createRoot } from "react-dom/client";
import { HOLIDAY_SNAPSHOT } from "./builtInHolidays";
import { type HolidayIndex, buildHolidayIndex } from "./holidayIndex";
import { holidayIndex, useHolidays } from "./holidayStore";
import { HOLIDAYS_KEY } from "./storedHolidays";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

describe("the holiday index in use", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("starts as the index of the built-in snapshot", () => {
    expect(holidayIndex.get().version).toBe(5);
    expect(holidayIndex.get().mark("2026-02-17", "CN")).toMatchObject({ key: "spring_festival" });
  });

  it("starts from a newer accepted dataset found in storage", async () => {
    localStorage.setItem(HOLIDAYS_KEY, JSON.stringify({ ...HOLIDAY_SNAPSHOT, version: 6 }));
    vi.resetModules();
    const { holidayIndex: atNextStart } = await import("./holidayStore");
    localStorage.clear();
    expect(atNextStart.get().version).toBe(6);
  });

  it("tells every listener of a replacement even when one of them throws", () => {
    const reported = vi.fn();
    vi.stubGlobal("reportError", reported);
    const seen: number[] = [];
    const stops = [
      holidayIndex.subscribe(() => seen.push(1)),
      holidayIndex.subscribe(() => {
        throw new Error("screen failed");
      }),
      holidayIndex.subscribe(() => seen.push(holidayIndex.get().version)),
    ];
    const newer = buildHolidayIndex({ ...HOLIDAY_SNAPSHOT, version: 4 });
    holidayIndex.set(newer);
    expect(seen).toEqual([1, 4]);
    expect(reported).toHaveBeenCalledWith(new Error("screen failed"));
    stops.forEach((stop) => stop());
  });

  it("lets a listener remove another while being told", () => {
    const late = vi.fn();
    let stopLate = () => {};
    const stopFirst = holidayIndex.subscribe(() => stopLate());
    stopLate = holidayIndex.subscribe(late);
    holidayIndex.set(buildHolidayIndex({ ...HOLIDAY_SNAPSHOT, version: 5 }));
    holidayIndex.set(buildHolidayIndex({ ...HOLIDAY_SNAPSHOT, version: 6 }));
    expect(late).toHaveBeenCalledTimes(1);
    stopFirst();
  });

  it("renders a screen again with the new index, and stops telling it once unmounted", async () => {
    const versions: number[] = [];
    function Reader() {
      versions.push(useHolidays().version);
      return null;
    }
    const before = holidayIndex.get().version;
    const root = createRoot(document.createElement("div"));
    await act(async () => root.render(<Reader />));
    const next: HolidayIndex = buildHolidayIndex({ ...HOLIDAY_SNAPSHOT, version: 7 });
    await act(async () => holidayIndex.set(next));
    expect(versions).toEqual([before, 7]);
    await act(async () => root.unmount());
    const rendersBefore = versions.length;
    await act(async () => holidayIndex.set(buildHolidayIndex({ ...HOLIDAY_SNAPSHOT, version: 8 })));
    expect(versions).toHaveLength(rendersBefore);
  });
});
