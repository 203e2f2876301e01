import { gridKeyTarget } from "./gridKeys";

describe("grid keys", () => {
  const MONDAY = 1;
  it.each<[string, [number, number, number], [number, number, number] | null]>([
    ["ArrowLeft", [2025, 3, 1], [2025, 2, 28]],
    ["ArrowRight", [2025, 12, 31], [2026, 1, 1]],
    ["ArrowUp", [2025, 3, 3], [2025, 2, 24]],
    ["ArrowDown", [2024, 2, 26], [2024, 3, 4]],
    // Weeks from Monday: 1 March 2025 is a Saturday.
    ["Home", [2025, 3, 1], [2025, 2, 24]],
    ["End", [2025, 3, 1], [2025, 3, 2]],
    // A month without the day takes its last day.
    ["PageDown", [2025, 1, 31], [2025, 2, 28]],
    ["PageUp", [2024, 3, 31], [2024, 2, 29]],
    ["PageUp", [2025, 1, 15], [2024, 12, 15]],
    ["Tab", [2025, 1, 15], null],
  ])("%s from %j leads to %j", (key, [year, month, day], expected) => {
    const target = gridKeyTarget(key, { year, month, day }, MONDAY);
    expect(target && [target.year, target.month, target.day]).toEqual(expected);
  });
});
