import { firstViewYears } from "./firstViewYears";
import type { FirstWeekday } from "../../words/valueLists";

describe("firstViewYears", () => {
  // today, first weekday, years the opening month grid reads
  it.each<[string, FirstWeekday, number[]]>([
    ["2026-06-15", "monday", [2026]],
    ["2026-12-13", "sunday", [2026, 2027]], // the grid runs on to 2 January
    ["2026-01-20", "monday", [2025, 2026]], // a Thursday 1st: the grid starts in December
    ["2023-01-20", "sunday", [2023]], // a Sunday 1st on a Sunday grid
    ["2023-01-20", "monday", [2022, 2023]],
    ["1901-01-05", "sunday", [1901]], // the days of 1900 lie outside the supported years
  ])("on %s with weeks from %s: %j", (today, firstWeekday, years) => {
    const [year, month, day] = today.split("-").map(Number) as [number, number, number];
    expect(firstViewYears({ firstWeekday, language: "en" }, { year, month, day })).toEqual(years);
  });
});
