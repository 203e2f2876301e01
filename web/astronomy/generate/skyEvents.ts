/**
 * Builds the sky-event table from the program's own ephemeris: every new and
 * full moon whose UTC instant falls in the years covered, and the equinoxes
 * and solstices dated in UTC+8.
 */
import { formatDayKey, type DayKey } from "../../calendar-core/dayKey";
import { wrapDegrees } from "../angles";
import { deltaTSeconds, SECONDS_PER_DAY } from "../deltaT";
import { calendarFromJulianDay, epochMsFromJd, julianDay } from "../julianDay";
import { nextPhaseInstant } from "../moonPhases";
import { sunApparentLongitude } from "../sun";
import type { AstroTable, MoonEventRow, SeasonDetail, SeasonEventRow } from "../astroTable";
import { moonDistanceKm } from "./moonDistance";

export const TABLE_FIRST_YEAR = 2020;
export const TABLE_LAST_YEAR = 2100;

/**
 * A full moon is a supermoon when the Moon's geocentric distance at the
 * full-moon instant (JD of TT, Meeus's Σr series) is below this many km. Over
 * 2020–2100 it gives 208 supermoons, 1 to 3 a year, always in runs of two or
 * three; any value between the 208th and 209th closest full moons
 * (361,552.3 and 361,559.0 km) gives the same table.
 */
export const SUPERMOON_DISTANCE_KM = 361_555;

/** UT instant in epoch milliseconds of a JD of TT, with ΔT of the instant's month. */
export function epochMsOfJdTT(jdTT: number): number {
  const c = calendarFromJulianDay(jdTT);
  return epochMsFromJd(jdTT - deltaTSeconds(c.year, c.month) / SECONDS_PER_DAY);
}

const utcYear = (ms: number) => new Date(ms).getUTCFullYear();

/** Every new and full moon of the years, in time order; full moons are tagged by their distance. */
export function moonEvents(firstYear: number, lastYear: number): MoonEventRow[] {
  const rows: MoonEventRow[] = [];
  let cursor = julianDay(firstYear - 1, 12, 1);
  for (;;) {
    const newMoon = nextPhaseInstant("newMoon", cursor);
    const fullMoon = nextPhaseInstant("fullMoon", cursor);
    const isNew = newMoon < fullMoon;
    cursor = isNew ? newMoon : fullMoon;
    const ms = Math.round(epochMsOfJdTT(cursor));
    if (utcYear(ms) > lastYear) return rows;
    if (utcYear(ms) < firstYear) continue;
    const kind = isNew ? "newMoon" : moonDistanceKm(cursor) < SUPERMOON_DISTANCE_KM ? "supermoon" : "fullMoon";
    rows.push([ms, kind]);
  }
}

const SEASONS: readonly { detail: SeasonDetail; longitude: number; month: number }[] = [
  { detail: "springEquinox", longitude: 0, month: 3 },
  { detail: "summerSolstice", longitude: 90, month: 6 },
  { detail: "autumnEquinox", longitude: 180, month: 9 },
  { detail: "winterSolstice", longitude: 270, month: 12 },
];

/** Mean rate of the Sun's longitude, degrees per day. */
const SUN_RATE = 360 / 365.2422;

/** JD of TT at which the Sun's apparent longitude reaches `longitude` degrees, near the 21st of `month`. */
export function sunLongitudeInstant(year: number, month: number, longitude: number): number {
  let jd = julianDay(year, month, 21);
  for (let i = 0; i < 20; i++) {
    const delta = wrapDegrees(longitude - sunApparentLongitude(jd));
    if (Math.abs(delta) < 1e-7) break;
    jd += delta / SUN_RATE;
  }
  return jd;
}

/** The UTC+8 date of a UT instant in epoch milliseconds. */
function dayKeyInUtcPlus8(ms: number): DayKey {
  const d = new Date(ms + 8 * 3_600_000);
  return formatDayKey(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate());
}

export function seasonEvents(firstYear: number, lastYear: number): SeasonEventRow[] {
  const rows: SeasonEventRow[] = [];
  for (let year = firstYear; year <= lastYear; year++) {
    for (const { detail, longitude, month } of SEASONS) {
      rows.push([dayKeyInUtcPlus8(epochMsOfJdTT(sunLongitudeInstant(year, month, longitude))), detail]);
    }
  }
  return rows;
}

export function buildAstroTable(): AstroTable {
  return {
    first: TABLE_FIRST_YEAR,
    last: TABLE_LAST_YEAR,
    moons: moonEvents(TABLE_FIRST_YEAR, TABLE_LAST_YEAR),
    quarters: seasonEvents(TABLE_FIRST_YEAR, TABLE_LAST_YEAR),
  };
}

/** The table as the compact JSON text the program embeds. */
export function astroTableJson(table: AstroTable = buildAstroTable()): string {
  return JSON.stringify(table);
}
