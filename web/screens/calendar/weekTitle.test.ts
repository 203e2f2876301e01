import type { DayKey } from "../../calendar-core/dayKey";
import { weekNumberOf, weekTitle } from "./weekTitle";
import { weekDays } from "./monthGrid";

describe("week numbers", () => {
  it.each<[DayKey, number, number]>([
    // [day, ISO 8601, US]
    ["2025-01-01", 1, 1],
    ["2024-12-30", 1, 53],
    ["2021-01-03", 53, 2],
    ["2026-12-31", 53, 53],
    ["2027-01-01", 53, 1],
    ["2025-03-01", 9, 9],
    ["2025-03-02", 9, 10],
  ])("%s is ISO week %i and US week %i", (day, iso, us) => {
    expect(weekNumberOf(day, "iso8601")).toBe(iso);
    expect(weekNumberOf(day, "us")).toBe(us);
    expect(weekNumberOf(day, "hidden")).toBeNull();
  });
});

describe("the week heading", () => {
  const week = (year: number, month: number, day: number) => weekDays({ year, month, day }, 0);

  it.each<[string, ReturnType<typeof week>, "iso8601" | "hidden", string]>([
    ["en", week(2025, 3, 12), "iso8601", "March 2025 · Week 11"],
    ["en", week(2025, 12, 31), "iso8601", "December 2025 – January 2026 · Week 1"],
    ["en", week(2025, 3, 1), "hidden", "February – March 2025"],
    ["zh-Hant", week(2025, 3, 12), "iso8601", "2025年3月 · 第11週"],
  ])("%s reads %3$s: %4$s", (language, days, numbering, expected) => {
    // The platform may space the range's dash with thin spaces.
    expect(weekTitle(language as "en", days, numbering).replace(/\s/g, " ")).toBe(expected);
  });
});
