import type { DayKey } from "./dayKey";
import { daysInSpan } from "./dayFinderSpan";

describe("daysInSpan", () => {
  it.each<[string, DayKey, number, number, DayKey, DayKey]>([
    ["one month from the 31st, clamped to February", "2025-01-31", 1, 28, "2025-01-31", "2025-02-27"],
    ["one month from the 31st in a leap year", "2024-01-31", 1, 29, "2024-01-31", "2024-02-28"],
    ["twelve months", "2025-03-10", 12, 365, "2025-03-10", "2026-03-09"],
    ["three months over the turn of the year", "2025-11-15", 3, 92, "2025-11-15", "2026-02-14"],
    ["cut after 2100", "2100-11-01", 3, 61, "2100-11-01", "2100-12-31"],
    ["the last supported day", "2100-12-31", 1, 1, "2100-12-31", "2100-12-31"],
  ])("%s", (_, start, months, count, first, last) => {
    const days = daysInSpan(start, months);
    expect([days.length, days[0], days.at(-1)]).toEqual([count, first, last]);
    expect(new Set(days).size).toBe(count);
  });
});
