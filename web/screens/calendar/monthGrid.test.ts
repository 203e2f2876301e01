import { calendarDateKey, isExistingDate, shiftCalendarDate, shiftMonth, splitDateText } from "./calendarDate";
import { firstWeekdayFor, localeFirstWeekday } from "./firstWeekday";
import { monthGridDays, monthOffset, weekDays, type Weekday } from "./monthGrid";

const keys = (dates: { year: number; month: number; day: number }[]) => dates.map(calendarDateKey);

describe("month grid", () => {
  // [year, month, first weekday, offset, cells, first cell, last cell]
  it.each<[number, number, Weekday, number, number, string, string]>([
    [2026, 2, 0, 0, 28, "2026-2-1", "2026-2-28"], // the 1st is a Sunday
    [2026, 2, 1, 6, 35, "2026-1-26", "2026-3-1"],
    [2025, 3, 0, 6, 42, "2025-2-23", "2025-4-5"], // a Saturday 1st and 31 days
    [2025, 3, 1, 5, 42, "2025-2-24", "2025-4-6"],
    [2025, 6, 6, 1, 35, "2025-5-31", "2025-7-4"], // Saturday start
    [1901, 1, 0, 2, 35, "1900-12-30", "1901-2-2"], // begins in December 1900
    [2100, 12, 1, 2, 35, "2100-11-29", "2101-1-2"],
    [2024, 2, 4, 0, 35, "2024-2-1", "2024-3-6"], // leap February from its Thursday 1st
  ])("%i-%i starting on weekday %i: offset %i, %i cells from %s to %s", (year, month, first, offset, cells, from, to) => {
    expect(monthOffset({ year, month }, first)).toBe(offset);
    const days = keys(monthGridDays({ year, month }, first));
    expect(days).toHaveLength(cells);
    expect([days[0], days.at(-1)]).toEqual([from, to]);
    // Consecutive days, no gap or repeat.
    expect(new Set(days).size).toBe(cells);
  });

  it("lists the week that holds a day from the first weekday, across a year's end", () => {
    expect(keys(weekDays({ year: 2025, month: 1, day: 1 }, 1))).toEqual([
      "2024-12-30", "2024-12-31", "2025-1-1", "2025-1-2", "2025-1-3", "2025-1-4", "2025-1-5",
    ]);
    expect(keys(weekDays({ year: 2025, month: 3, day: 1 }, 0))[0]).toBe("2025-2-23");
  });

  it("shifts days and months with carries", () => {
    expect(calendarDateKey(shiftCalendarDate({ year: 2024, month: 2, day: 28 }, 2))).toBe("2024-3-1");
    expect(calendarDateKey(shiftCalendarDate({ year: 1901, month: 1, day: 1 }, -1))).toBe("1900-12-31");
    expect(shiftMonth({ year: 2025, month: 1 }, -1)).toEqual({ year: 2024, month: 12 });
    expect(shiftMonth({ year: 2100, month: 12 }, 1)).toEqual({ year: 2101, month: 1 });
  });
});

describe("typed and requested dates", () => {
  it.each<[string, string | null, boolean]>([
    ["2025-04-04", "2025-4-4", true],
    ["2025-02-31", "2025-2-31", false], // split, but no such day
    ["2024-02-29", "2024-2-29", true],
    ["2025-00-10", null, false],
    ["", null, false],
    ["2025-4", null, false],
    ["abcd-01-01", null, false],
  ])("%j", (text, split, exists) => {
    const date = splitDateText(text);
    expect(date && calendarDateKey(date)).toBe(split);
    expect(date !== null && isExistingDate(date)).toBe(exists);
  });
});

describe("first weekday", () => {
  it.each<[Parameters<typeof firstWeekdayFor>[0], string, string, number]>([
    ["monday", "en-US", "en", 1],
    ["sunday", "en-GB", "en", 0],
    ["system", "en-GB", "en", 1],
    ["system", "en-US", "en", 0],
    ["system", "", "zh-Hant", localeFirstWeekday("zh-Hant")], // no system language: the UI language
  ])("%s with system %j and UI %s gives %i", (setting, system, ui, expected) => {
    expect(firstWeekdayFor(setting, system, ui)).toBe(expected);
  });

  it("takes Sunday when the locale states nothing or cannot be read", () => {
    expect(localeFirstWeekday("not a tag!")).toBe(0);
  });
});

describe("across a daylight-saving change at midnight", () => {
  const saved = process.env.TZ;
  beforeAll(() => {
    // São Paulo skipped 2018-11-04 00:00–01:00: that local midnight never happened.
    process.env.TZ = "America/Sao_Paulo";
  });
  afterAll(() => {
    process.env.TZ = saved;
  });

  it("neither skips nor doubles a day", () => {
    expect(new Date(2018, 10, 4).getHours()).toBe(1);
    const days = keys(monthGridDays({ year: 2018, month: 11 }, 0));
    expect(days.filter((key) => key.startsWith("2018-11-"))).toEqual(Array.from({ length: 30 }, (_, i) => `2018-11-${i + 1}`));
    expect(keys(weekDays({ year: 2018, month: 11, day: 4 }, 1))).toEqual([
      "2018-10-29", "2018-10-30", "2018-10-31", "2018-11-1", "2018-11-2", "2018-11-3", "2018-11-4",
    ]);
    expect(calendarDateKey(shiftCalendarDate({ year: 2018, month: 11, day: 3 }, 1))).toBe("2018-11-4");
  });
});
