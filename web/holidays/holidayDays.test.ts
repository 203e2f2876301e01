import type { DayKey } from "../calendar-core/dayKey";
import { daysInRange, weekdayOf } from "./holidayDays";

describe("daysInRange", () => {
  it("lists every day inclusively across month and year ends", () => {
    expect(daysInRange("2026-12-30", "2027-01-02")).toEqual(["2026-12-30", "2026-12-31", "2027-01-01", "2027-01-02"]);
    expect(daysInRange("2024-02-28", "2024-03-01")).toEqual(["2024-02-28", "2024-02-29", "2024-03-01"]);
  });

  it("has one day for a single day and none for reversed bounds", () => {
    expect(daysInRange("2026-05-01", "2026-05-01")).toEqual(["2026-05-01"]);
    expect(daysInRange("2026-05-02", "2026-05-01")).toEqual([]);
  });

  it("stops at 400 days: 399 days apart still lists, 400 apart lists nothing", () => {
    const from: DayKey = "2026-01-01";
    expect(daysInRange(from, "2027-02-04")).toHaveLength(400);
    expect(daysInRange(from, "2027-02-05")).toEqual([]);
  });

  it("normalises each day through its day number", () => {
    expect(daysInRange("2026-02-30" as DayKey, "2026-03-03")).toEqual(["2026-03-02", "2026-03-03"]);
  });
});

describe("weekdayOf", () => {
  it.each([
    ["2026-01-04", 0],
    ["2026-02-14", 6],
    ["2026-02-17", 2],
    ["1970-01-01", 4],
    ["1969-12-31", 3],
    ["1901-01-01", 2],
    ["2100-12-31", 5],
  ] as const)("%s is weekday %i", (day, weekday) => {
    expect(weekdayOf(day)).toBe(weekday);
  });
});
