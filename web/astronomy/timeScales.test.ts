import { afterEach, describe, expect, test, vi } from "vitest";
import { deltaTSeconds } from "./deltaT";
import { calendarFromJulianDay, jdFromEpochMs, julianDay } from "./julianDay";
import { localMidnightJd, localNoonJd, zonedDayKeyOfJd } from "./localDays";
import { roundHalfAway } from "./numeric";
import { deviceTimeZone, zonedDayKey, zonedWallTimeToUtc, zoneOffsetMinutes } from "./timeZones";

const jdTTOfInstant = (ms: number) => {
  const d = new Date(ms);
  return jdFromEpochMs(ms) + deltaTSeconds(d.getUTCFullYear(), d.getUTCMonth() + 1) / 86_400;
};

describe("Julian days", () => {
  test.each([
    [2000, 1, 1.5, 2_451_545.0],
    [1957, 10, 4.81, 2_436_116.31],
    [1901, 1, 1, 2_415_385.5],
    [2100, 12, 31, 2_488_433.5],
  ])("julianDay(%i, %i, %d) = %d", (y, m, d, jd) => {
    expect(julianDay(y, m, d)).toBeCloseTo(jd, 6);
  });

  test("back to the calendar, with the Gregorian rule starting at 1582-10-15", () => {
    const c = calendarFromJulianDay(2_436_116.31);
    expect([c.year, c.month, c.day]).toEqual([1957, 10, 4]);
    expect(c.hour).toBeCloseTo(19.44, 6);
    expect(calendarFromJulianDay(2_299_160.5)).toEqual({ year: 1582, month: 10, day: 15, hour: 0 });
    expect(calendarFromJulianDay(2_299_159.5)).toMatchObject({ year: 1582, month: 10, day: 4 });
  });

  test("roundHalfAway rounds halves away from zero", () => {
    expect([2.5, -2.5, -2.4, 0.49].map(roundHalfAway)).toEqual([3, -3, -2, 0]);
  });
});

test.each([
  [1901, 1, -1.29],
  [1919, 12, 21.18],
  [1920, 1, 21.24],
  [2024, 6, 74.14],
  [2049, 12, 92.96],
  [2050, 1, 93.08],
  [2100, 12, 205.0],
])("deltaTSeconds(%i, %i) ≈ %d", (year, month, seconds) => {
  expect(deltaTSeconds(year, month)).toBeCloseTo(seconds, 1);
});

describe("zones", () => {
  afterEach(() => vi.restoreAllMocks());

  test("fixed offsets at any instant, and historic local mean time rounded to the minute", () => {
    for (const ms of [Date.UTC(1950, 0, 1), Date.UTC(2024, 6, 1, 12, 34, 56, 789), Date.UTC(2100, 11, 31, 23, 59)]) {
      expect(zoneOffsetMinutes("Asia/Kolkata", ms)).toBe(330);
      expect(zoneOffsetMinutes("UTC", ms)).toBe(0);
    }
    // Shanghai kept local mean time, +8:05:43, until 1901.
    expect(zoneOffsetMinutes("Asia/Shanghai", Date.UTC(1899, 5, 1))).toBe(486);
    expect(zoneOffsetMinutes("America/New_York", Date.UTC(2024, 0, 15))).toBe(-300);
    expect(zoneOffsetMinutes("America/New_York", Date.UTC(2024, 6, 15))).toBe(-240);
  });

  test("wall time to instant, and the local day of an instant", () => {
    expect(zonedWallTimeToUtc("Asia/Taipei", 2024, 3, 1, 0)).toBe(Date.UTC(2024, 1, 29, 16));
    expect(zonedWallTimeToUtc("America/New_York", 2024, 7, 4, 12)).toBe(Date.UTC(2024, 6, 4, 16));
    expect(zonedDayKey("Asia/Taipei", Date.UTC(2024, 1, 29, 16))).toBe("2024-03-01");
    expect(zonedDayKey("Asia/Taipei", Date.UTC(2024, 1, 29, 15, 59, 59, 999))).toBe("2024-02-29");
  });

  test("local noon and midnight as JD of TT", () => {
    const dt = deltaTSeconds(2024, 1) / 86_400;
    expect(localNoonJd("2024-01-11", "UTC")).toBeCloseTo(julianDay(2024, 1, 11.5) + dt, 9);
    expect(localMidnightJd("2024-01-11", "Etc/GMT-8")).toBeCloseTo(julianDay(2024, 1, 10 + 16 / 24) + dt, 9);
  });

  test("a day whose clocks jump from 24:00 to 01:00 starts at 01:00", () => {
    // Santiago moved to summer time at the start of 2024-09-08 (−4 → −3).
    const start = localMidnightJd("2024-09-08", "America/Santiago");
    expect(start).toBeCloseTo(jdFromEpochMs(Date.UTC(2024, 8, 8, 4)) + deltaTSeconds(2024, 9) / 86_400, 9);
  });

  test("the local day of a JD of TT either side of local midnight", () => {
    const midnight = Date.UTC(2024, 4, 31, 16); // 2024-06-01 00:00 in UTC+8
    expect(zonedDayKeyOfJd(jdTTOfInstant(midnight - 60_000), "Asia/Shanghai")).toBe("2024-05-31");
    expect(zonedDayKeyOfJd(jdTTOfInstant(midnight + 60_000), "Asia/Shanghai")).toBe("2024-06-01");
  });

  describe("the device's zone", () => {
    /** What the platform names as the device's zone from now on. */
    const systemZone = (zone: string | undefined) => {
      const real = Intl.DateTimeFormat.prototype.resolvedOptions;
      vi.spyOn(Intl.DateTimeFormat.prototype, "resolvedOptions").mockImplementation(function (this: Intl.DateTimeFormat) {
        return { ...real.call(this), timeZone: zone as string };
      });
    };
    afterEach(() => {
      vi.restoreAllMocks();
      window.dispatchEvent(new Event("focus"));
    });

    test("is UTC when the platform names no zone", () => {
      systemZone(undefined);
      window.dispatchEvent(new Event("focus"));
      expect(deviceTimeZone()).toBe("UTC");
    });

    test("is read again when the window comes back, or when the clock's offset moves", () => {
      systemZone("Asia/Taipei");
      window.dispatchEvent(new Event("focus"));
      expect(deviceTimeZone()).toBe("Asia/Taipei");
      // Changed in the system's settings: the window in use keeps the zone it read…
      systemZone("Asia/Tokyo");
      expect(deviceTimeZone()).toBe("Asia/Taipei");
      // …until it has the focus again or is shown again.
      window.dispatchEvent(new Event("focus"));
      expect(deviceTimeZone()).toBe("Asia/Tokyo");
      systemZone("Europe/Lisbon");
      document.dispatchEvent(new Event("visibilitychange"));
      expect(deviceTimeZone()).toBe("Europe/Lisbon");
      // Changed by the system itself while the window is in use: the offset moved.
      systemZone("America/Lima");
      const offset = new Date().getTimezoneOffset();
      vi.spyOn(Date.prototype, "getTimezoneOffset").mockReturnValue(offset + 60);
      expect(deviceTimeZone()).toBe("America/Lima");
    });
  });
});
