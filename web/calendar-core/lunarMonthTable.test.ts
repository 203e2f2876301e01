import { addDays, type DayKey } from "./dayKey";
import { LunarMonthTable } from "./lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "./testSupport/lunarChina2019to2026";

const table = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);

describe("LunarMonthTable", () => {
  it.each([
    ["2025-01-29", { year: 2025, month: 1, isLeap: false, day: 1 }], // Lunar New Year
    ["2025-07-24", { year: 2025, month: 6, isLeap: false, day: 30 }],
    ["2025-07-25", { year: 2025, month: 6, isLeap: true, day: 1 }],
    ["2020-06-20", { year: 2020, month: 4, isLeap: true, day: 29 }],
    ["2025-01-28", { year: 2024, month: 12, isLeap: false, day: 29 }],
    ["2019-02-05", { year: 2019, month: 1, isLeap: false, day: 1 }], // the table's first day
    ["2027-02-05", { year: 2026, month: 12, isLeap: false, day: 29 }], // and its last
    ["2019-02-04", null],
    ["2027-02-06", null],
  ] as const)("lunarEquivalent(%s)", (key, expected) => {
    expect(table.lunarEquivalent(key as DayKey)).toEqual(expected);
  });

  it("answers for months: leap month of a year, lengths and Gregorian days", () => {
    expect([2019, 2020, 2023, 2025, 2030].map((y) => table.leapMonth(y))).toEqual([null, 4, 2, 6, null]);
    expect(table.monthLength(2020, 4, true)).toBe(29);
    expect(table.monthLength(2020, 4, false)).toBe(30);
    expect(table.monthLength(2021, 4, true)).toBeNull();
    expect(table.gregorian(2023, 2, true, 1)).toBe("2023-03-22");
    expect(table.gregorian(2023, 2, false, 30)).toBe("2023-03-21");
    expect(table.gregorian(2023, 2, true, 30)).toBeNull(); // a 29-day month
    expect(table.gregorian(2023, 2, false, 0)).toBeNull();
    expect(table.gregorian(2030, 1, false, 1)).toBeNull();
  });

  it("gives the same answers for rows in any order", () => {
    const shuffled = LunarMonthTable.fromRows([...LUNAR_CHINA_2019_2026].reverse());
    expect(shuffled.months).toEqual(table.months);
    for (let key: DayKey = "2019-01-01"; key < "2027-03-01"; key = addDays(1, key)) {
      expect(shuffled.lunarEquivalent(key)).toEqual(table.lunarEquivalent(key));
    }
  });

  it("keeps the later row, by first day, of two with the same key", () => {
    const twice = LunarMonthTable.fromRows([
      [2025, 1, 0, "2025-02-28", 29],
      [2025, 1, 0, "2025-01-29", 30],
    ]);
    expect(twice.monthLength(2025, 1, false)).toBe(29);
    expect(twice.gregorian(2025, 1, false, 1)).toBe("2025-02-28");
    expect(twice.months).toHaveLength(2);
  });

  it("counts any true leap flag as a leap month", () => {
    const flags = LunarMonthTable.fromRows([
      [2020, 4, true, "2020-05-23", 29],
      [2023, 2, "yes", "2023-03-22", 29],
      [2025, 6, 0, "2025-06-25", 30],
    ]);
    expect([2020, 2023, 2025].map((y) => flags.leapMonth(y))).toEqual([4, 2, null]);
  });

  it("limits lunarYearContaining to the lunar years 1901–2099", () => {
    const edges = LunarMonthTable.fromRows([
      [1900, 12, 0, "1901-01-20", 30],
      [1901, 1, 0, "1901-02-19", 29],
      [2099, 12, 0, "2100-01-10", 30],
      [2100, 1, 0, "2100-02-09", 29],
    ]);
    expect(edges.lunarYearContaining("1901-01-25")).toBeNull();
    expect(edges.lunarYearContaining("1901-02-19")).toBe(1901);
    expect(edges.lunarYearContaining("2100-02-08")).toBe(2099);
    expect(edges.lunarYearContaining("2100-02-09")).toBeNull();
    expect(edges.lunarYearContaining("2100-12-31")).toBeNull(); // outside every month
  });

  it.each([
    ["no list", { rows: [] }],
    ["a row that is no list", [{ year: 2025 }]],
    ["a first day that is no day key", [[2025, 1, 0, 20250129, 30]]],
    ["a missing length", [[2025, 1, 0, "2025-01-29"]]],
  ])("rejects a table file with %s", (_, rows) => {
    expect(() => LunarMonthTable.fromRows(rows)).toThrow();
  });
});
