/** Julian days of local times of a day in a zone, and the local day of a Julian day. */
import { formatDayKey, parseDayKey, type DayKey } from "../calendar-core/dayKey";
import { deltaTSeconds, SECONDS_PER_DAY } from "./deltaT";
import { calendarFromJulianDay, epochMsFromJd, jdFromEpochMs } from "./julianDay";
import { zonedDayKey, zonedWallTimeToUtc, zoneOffsetMinutes } from "./timeZones";

/** JD of Terrestrial Time of 12:00 local time on a day. */
export function localNoonJd(dayKey: DayKey, zone: string): number {
  const [year, month, day] = parseDayKey(dayKey);
  return jdFromEpochMs(zonedWallTimeToUtc(zone, year, month, day, 12)) + deltaTSeconds(year, month) / SECONDS_PER_DAY;
}

/** JD of Terrestrial Time of the first instant of a local day. */
export function localMidnightJd(dayKey: DayKey, zone: string): number {
  const [year, month, day] = parseDayKey(dayKey);
  let t = zonedWallTimeToUtc(zone, year, month, day, 0);
  // Where the clocks jump forward at midnight, 00:00 does not exist and the
  // estimate lands on the day before: step an hour at a time to the day's start.
  for (let i = 0; i < 3 && zonedDayKey(zone, t) < dayKey; i++) t += 3_600_000;
  return jdFromEpochMs(t) + deltaTSeconds(year, month) / SECONDS_PER_DAY;
}

/** The local date in `zone` of the instant jdTT (JD of Terrestrial Time). */
export function zonedDayKeyOfJd(jdTT: number, zone: string): DayKey {
  const c = calendarFromJulianDay(jdTT);
  const jdUT = jdTT - deltaTSeconds(c.year, c.month) / SECONDS_PER_DAY;
  const offsetDays = zoneOffsetMinutes(zone, epochMsFromJd(jdUT)) / 1440;
  const d = calendarFromJulianDay(jdUT + offsetDays);
  return formatDayKey(d.year, d.month, d.day);
}
