import { citySunTimes, findCity } from "../../astronomy/cities";
import { moonOfDay, nextPrincipalPhases } from "../../astronomy/moonOfDay";
import { citySunTimesKept, moonOfDayKept } from "./skyOfDay";

test("a kept sky is each day's, zone's and city's own, and asked again is the same answer", () => {
  const day = "2026-03-03";
  for (const zone of ["Asia/Taipei", "America/Los_Angeles"]) {
    const kept = moonOfDayKept(day, zone);
    expect(kept).toEqual({ moon: moonOfDay(day, zone), phases: nextPrincipalPhases(day, zone) });
    expect(moonOfDayKept(day, zone)).toBe(kept);
  }
  expect(moonOfDayKept("2026-03-04", "Asia/Taipei").moon.date).toBe("2026-03-04");
  for (const key of ["taipei", "london"]) {
    const city = findCity(key)!;
    expect(citySunTimesKept(city, day)).toEqual(citySunTimes(city, day));
  }
});
