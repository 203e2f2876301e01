// @vitest-environment node
/**
 * Checks against an independent ephemeris: PyEphem's values, written to
 * generate/ephemReference.json by generate/ephemReference.py.
 */
import { describe, expect, test } from "vitest";
import type { DayKey } from "../calendar-core/dayKey";
import { MOON_EVENTS, SEASON_EVENTS } from "./astroTable";
import { citySunTimes, findCity } from "./cities";
import reference from "./generate/ephemReference.json";
import { epochMsOfJdTT, sunLongitudeInstant } from "./generate/skyEvents";

const MINUTE = 60_000;
const SEASON_MONTHS = [3, 6, 9, 12];

const largest = (values: number[]) => values.reduce((a, b) => Math.max(a, Math.abs(b)), 0);

describe("against PyEphem", () => {
  test("new and full moons of 2020–2100 within 2 minutes", () => {
    const moons = reference.moons as [number, string][];
    expect(MOON_EVENTS.map(([, kind]) => (kind === "newMoon" ? "newMoon" : "fullMoon"))).toEqual(moons.map(([, kind]) => kind));
    const differences = MOON_EVENTS.map(([instant], i) => instant - moons[i]![0]);
    expect(largest(differences)).toBeLessThanOrEqual(2 * MINUTE);
  });

  test("equinoxes and solstices within 1 minute, and the table's UTC+8 dates", () => {
    const differences = reference.seasons.map((instant, i) => {
      const ours = epochMsOfJdTT(sunLongitudeInstant(2020 + Math.floor(i / 4), SEASON_MONTHS[i % 4]!, (i % 4) * 90));
      const utc8 = new Date(instant + 8 * 3_600_000);
      const nearMidnight = Math.min(utc8.getTime() % 86_400_000, 86_400_000 - (utc8.getTime() % 86_400_000)) < MINUTE;
      if (!nearMidnight) expect(SEASON_EVENTS[i]![0]).toBe(utc8.toISOString().slice(0, 10));
      return ours - instant;
    });
    expect(largest(differences)).toBeLessThanOrEqual(MINUTE);
  });

  test("sunrise and sunset of the cities within 2 minutes", () => {
    const differences = (reference.sunTimes as [string, DayKey, number, number][]).flatMap(([key, day, sunrise, sunset]) => {
      const ours = citySunTimes(findCity(key)!, day);
      return [(ours.sunrise ?? Number.NaN) - sunrise, (ours.sunset ?? Number.NaN) - sunset];
    });
    expect(differences.every(Number.isFinite)).toBe(true);
    expect(largest(differences)).toBeLessThanOrEqual(2);
  });
});

test.each([
  // Published instants (UT) of the 2024 equinoxes and solstices.
  [2024, 3, 0, Date.UTC(2024, 2, 20, 3, 6)],
  [2024, 6, 90, Date.UTC(2024, 5, 20, 20, 51)],
  [2024, 9, 180, Date.UTC(2024, 8, 22, 12, 44)],
  [2024, 12, 270, Date.UTC(2024, 11, 21, 9, 20)],
])("the Sun at %i-%i reaches %i° within 2 minutes of the published time", (year, month, longitude, instant) => {
  expect(Math.abs(epochMsOfJdTT(sunLongitudeInstant(year, month, longitude)) - instant)).toBeLessThanOrEqual(2 * MINUTE);
});
