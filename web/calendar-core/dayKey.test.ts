import {
  addDays,
  dayKeyFromNumber,
  dayNumber,
  daysBetween,
  daysInMonth,
  formatDayKey,
  minKey,
  parseDayKey,
  todayString,
  validDayKey,
  type DayKey,
} from "./dayKey";

// Far east and far west of Greenwich: nothing but todayString may depend on the zone.
const ZONES = ["Pacific/Kiritimati", "America/Los_Angeles"] as const;

describe.each(ZONES)("day keys in %s", (zone) => {
  const savedZone = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = zone;
  });
  afterAll(() => {
    process.env.TZ = savedZone;
    vi.useRealTimers();
  });

  it.each([
    ["1970-01-01", 0],
    ["1901-01-01", -25202],
    ["1969-12-31", -1],
    ["2100-12-31", 47846],
  ] as const)("dayNumber(%s) is %i and back", (key, n) => {
    expect(dayNumber(key)).toBe(n);
    expect(dayKeyFromNumber(n)).toBe(key);
  });

  it("rolls out-of-range months and days over by calendar arithmetic", () => {
    expect(dayKeyFromNumber(dayNumber("2025-02-31"))).toBe("2025-03-03");
    expect(dayKeyFromNumber(dayNumber("2025-03-00"))).toBe("2025-02-28");
    expect(dayKeyFromNumber(dayNumber("2025-13-01"))).toBe("2026-01-01");
  });

  it("agrees with the platform's UTC calendar on every day of 1600–2400 and on rolled-over parts", () => {
    const utc = (year: number, month: number, day: number) => {
      const date = new Date(0);
      date.setUTCFullYear(year, month - 1, day);
      return date;
    };
    const keyOf = (date: Date) => formatDayKey(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate());
    const mismatches: string[] = [];
    for (let n = dayNumber("1600-01-01"); n <= dayNumber("2400-12-31"); n++) {
      const expected = keyOf(new Date(n * 86_400_000));
      if (dayKeyFromNumber(n) !== expected || dayNumber(expected) !== n) mismatches.push(expected);
    }
    for (const year of [4, 1900, 2000, 2023, 2024]) {
      for (let month = 0; month <= 99; month++) {
        for (const day of [0, 1, 29, 30, 31, 32, 60, 99]) {
          const key = formatDayKey(year, month, day);
          if (dayKeyFromNumber(dayNumber(key)) !== keyOf(utc(year, month, day))) mismatches.push(key);
        }
      }
    }
    expect(mismatches).toEqual([]);
    expect(dayKeyFromNumber(0.75)).toBe("1970-01-01");
  });

  it("keeps years below 100 literal", () => {
    expect(dayKeyFromNumber(dayNumber("0087-06-15"))).toBe("0087-06-15");
  });

  it.each([
    [1, "2024-02-28", "2024-02-29"],
    [1, "2100-02-28", "2100-03-01"],
    [-1, "1970-01-01", "1969-12-31"],
    [0, "2025-05-05", "2025-05-05"],
    [365, "2024-01-01", "2024-12-31"],
    // Daylight-saving changes in Los Angeles (2025-03-09, 2025-11-02) move nothing.
    [1, "2025-03-08", "2025-03-09"],
    [1, "2025-03-09", "2025-03-10"],
    [1, "2025-11-01", "2025-11-02"],
    [1, "2025-11-02", "2025-11-03"],
  ] as const)("addDays(%i, %s) is %s", (count, key, expected) => {
    expect(addDays(count, key)).toBe(expected);
  });

  it("walks a year across both daylight-saving changes without repeating or skipping a date", () => {
    let key: DayKey = "2025-01-01";
    const seen = new Set<string>();
    while (key < "2026-01-01") {
      seen.add(key);
      key = addDays(1, key);
    }
    expect(seen.size).toBe(365);
    expect(key).toBe("2026-01-01");
  });

  it("counts days between keys, negated when swapped", () => {
    expect(daysBetween("2024-01-01", "2025-01-01")).toBe(366);
    expect(daysBetween("2025-01-01", "2024-01-01")).toBe(-366);
  });

  it("takes the smaller key as text", () => {
    expect(minKey("2025-12-31", "2026-01-01")).toBe("2025-12-31");
    expect(minKey("2026-01-01", "2025-12-31")).toBe("2025-12-31");
  });
});

describe("todayString", () => {
  const savedZone = process.env.TZ;
  afterEach(() => {
    process.env.TZ = savedZone;
    vi.useRealTimers();
  });

  it.each([
    // 00:30 local on the 1st east of Greenwich, while UTC is still on the 31st.
    ["Pacific/Kiritimati", "2024-12-31T10:30:00Z", "2025-01-01"],
    // 23:30 local on the 31st west of Greenwich, while UTC is already on the 1st.
    ["America/Los_Angeles", "2025-01-01T07:30:00Z", "2024-12-31"],
  ] as const)("in %s at %s is %s", (zone, instant, expected) => {
    process.env.TZ = zone;
    vi.useFakeTimers({ now: new Date(instant) });
    expect(todayString()).toBe(expected);
  });
});

describe("formatDayKey, parseDayKey and daysInMonth", () => {
  it("formats without validating, zero-padding the year", () => {
    expect(formatDayKey(2025, 2, 30)).toBe("2025-02-30");
    expect(formatDayKey(987, 1, 5)).toBe("0987-01-05");
  });

  it("parses the fixed positions", () => {
    expect(parseDayKey("2025-01-29")).toEqual([2025, 1, 29]);
  });

  it.each(["0001-01-01", "2025-3-4", "2025", "", " 202-01-01", "+202-01-01", "1e30-01-01", "abcd-ef-gh", "٢٠٢٥-01-01"])(
    "reads %j as the numbers of its fixed pieces would, whatever they hold",
    (text) => {
      const piece = (from: number, to: number) => Number(text.slice(from, to));
      expect(parseDayKey(text as DayKey)).toEqual([piece(0, 4), piece(5, 7), piece(8, 10)]);
    },
  );

  it.each([
    [2000, 2, 29],
    [1900, 2, 28],
    [2100, 2, 28],
    [2024, 2, 29],
    [2025, 4, 30],
    [2025, 12, 31],
  ])("daysInMonth(%i, %i) is %i", (year, month, days) => {
    expect(daysInMonth(year, month)).toBe(days);
  });
});

describe("validDayKey", () => {
  it.each([
    ["2026-02-03", "2026-02-03"],
    ["2024-02-29", "2024-02-29"],
    ["2026-12-31", "2026-12-31"],
    ["2026-2-03", null],
    ["2026-13-01", null],
    ["2026-00-10", null],
    ["2026-01-00", null],
    // Past the month's end: would silently mark a day of the next month.
    ["2026-02-31", null],
    ["2026-02-29", null],
    ["2026-04-31", null],
    [" 2026-02-03", null],
    ["2026-02-03T00:00", null],
    ["2026-02-03\n", null],
    ["2026/02/03", null],
    ["2026-0a-03", null],
    ["２026-02-03", null],
    ["-026-02-03", null],
    [20260203, null],
    [null, null],
  ])("%j → %j", (value, expected) => {
    expect(validDayKey(value)).toBe(expected);
  });
});
