/**
 * Per-call cost of the astronomy hot paths (speed only; nothing is asserted).
 * Run from the repository root:  npx vite-node web/astronomy/bench/astronomyBench.ts
 */
import { addDays, parseDayKey, type DayKey } from "../web/calendar-core/dayKey";
import { ASTRO_TABLE } from "../web/astronomy/astroTable";
import { astroEventsInYear } from "../web/astronomy/astroAlerts";
import { CITIES, cityUtcOffset } from "../web/astronomy/cities";
import { moonOfDay } from "../web/astronomy/moonOfDay";
import { sunTimes } from "../web/astronomy/sunTimes";
import { printBench, roundFigures } from "./benchLine";

const DAYS: DayKey[] = Array.from({ length: 365 }, (_, i) => addDays(i, "2025-01-01"));

function measure(name: string, callsPerRound: number, round: () => void): void {
  round(); // warm-up: formatters, JIT
  const rounds = 5;
  const start = performance.now();
  for (let i = 0; i < rounds; i++) round();
  const ms = (performance.now() - start) / rounds;
  printBench(name, roundFigures(ms, callsPerRound));
}

// Offsets are looked up outside the timed loop so the figure is the sun computation alone.
const offsets = CITIES.map((city) => DAYS.map((day) => cityUtcOffset(city, day)));
measure("sunTimes, 21 cities × 365 days", CITIES.length * DAYS.length, () => {
  CITIES.forEach((city, c) => {
    DAYS.forEach((day, d) => {
      const [y, m, dd] = parseDayKey(day);
      sunTimes(y, m, dd, city.latitude, city.longitude, offsets[c]![d]!);
    });
  });
});

measure("moonOfDay, 365 days (Asia/Taipei)", DAYS.length, () => {
  for (const day of DAYS) moonOfDay(day, "Asia/Taipei");
});

measure("astroEventsInYear, all kinds, one year", 1, () => {
  astroEventsInYear(ASTRO_TABLE, 2025, ["solsticesAndEquinoxes", "supermoon", "newAndFullMoon"]);
});
