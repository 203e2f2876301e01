import { describe, expect, test } from "vitest";
import { CITIES, CITY_LIMIT, cityUtcOffset, citySunTimes, defaultCityForRegion, findCity, savedCitySunTimes } from "./cities";
import { splitMinutes } from "./clockParts";
import { sunTimes } from "./sunTimes";

describe("sunTimes", () => {
  test.each([
    ["London midsummer", 2024, 6, 21, 51.507, -0.128, 60, 283, 1282, 782, 999],
    ["London midwinter", 2024, 12, 21, 51.507, -0.128, 0, 484, 954, 719, 470],
    ["Tokyo equinox", 2024, 3, 20, 35.682, 139.692, 540, 345, 1073, 709, 728],
    ["New York new year", 2024, 1, 1, 40.713, -74.006, -300, 440, 999, 719, 559],
    ["Madrid midsummer", 2024, 6, 21, 40.417, -3.704, 120, 405, 1308, 857, 903],
  ])("%s", (_, y, m, d, lat, lon, offset, sunrise, sunset, solarNoon, daylightMinutes) => {
    expect(sunTimes(y, m, d, lat, lon, offset)).toEqual({ sunrise, sunset, solarNoon, daylightMinutes, polarState: "normal" });
  });

  test.each([
    [70, 2024, 6, 21, 120, "midnightSun", 742],
    [70, 2024, 12, 21, 60, "polarNight", 678],
    [-70, 2024, 6, 21, 120, "polarNight", 742],
    [-70, 2024, 12, 21, 60, "midnightSun", 678],
  ] as const)("latitude %i on %i-%i-%i: polar", (lat, y, m, d, offset, polarState, solarNoon) => {
    expect(sunTimes(y, m, d, lat, 25, offset)).toEqual({
      sunrise: null,
      sunset: null,
      solarNoon,
      daylightMinutes: polarState === "midnightSun" ? 1440 : 0,
      polarState,
    });
  });

  test("times outside the local day stay unreduced", () => {
    expect(sunTimes(2024, 6, 10, 64, -20, 180).sunset).toBe(1602);
    expect(sunTimes(2024, 6, 10, 64, 40, -300).sunrise).toBe(-362);
  });
});

test("splitMinutes", () => {
  expect(splitMinutes(283)).toEqual({ hour: 4, minute: 43, dayOffset: 0 });
  expect(splitMinutes(-30)).toEqual({ hour: 23, minute: 30, dayOffset: -1 });
  expect(splitMinutes(1445)).toEqual({ hour: 0, minute: 5, dayOffset: 1 });
  expect(splitMinutes(1602)).toEqual({ hour: 2, minute: 42, dayOffset: 1 });
  expect(splitMinutes(null)).toBeNull();
});

describe("cities", () => {
  test("the table and the default city of each region", () => {
    expect(CITIES.map((c) => c.key)).toHaveLength(21);
    expect(new Set(CITIES.map((c) => c.key)).size).toBe(21);
    expect(findCity("vancouver")?.timeZoneID).toBe("America/Vancouver");
    expect(findCity("atlantis")).toBeUndefined();
    expect(["TW", "CN", "PT", "KR"].map((code) => defaultCityForRegion(code).key)).toEqual(["taipei", "beijing", "lisbon", "seoul"]);
    for (const code of ["XX", "", null, undefined, "constructor"]) expect(defaultCityForRegion(code).key).toBe("newyork");
  });

  test("a city's offset is the one in force at its local noon; times are in the city's zone", () => {
    const newYork = findCity("newyork")!;
    expect(cityUtcOffset(newYork, "2024-06-21")).toBe(-240);
    expect(cityUtcOffset(newYork, "2024-12-21")).toBe(-300);
    expect(citySunTimes(newYork, "2024-01-01")).toEqual({
      ...sunTimes(2024, 1, 1, 40.713, -74.006, -300),
      cityKey: "newyork",
      date: "2024-01-01",
      utcOffsetMinutes: -300,
    });
    expect(citySunTimes(findCity("london")!, "2024-06-21")).toMatchObject({ sunrise: 283, sunset: 1282, utcOffsetMinutes: 60 });
  });

  test("savedCitySunTimes keeps the first nine cities in list order", () => {
    const list = CITIES.slice(0, 12);
    expect(savedCitySunTimes(list, "2024-03-20").map((s) => s.cityKey)).toEqual(list.slice(0, CITY_LIMIT - 1).map((c) => c.key));
  });
});
