/**
 * Wall-clock times of a day as instants. Every source of notifications is due
 * at a time of day on a day key; this turns the pair into epoch milliseconds.
 */
import { parseDayKey, type DayKey } from "../../calendar-core/dayKey";
import { localDayKeyOfInstant } from "../../astronomy/astroAlerts";
import { zoneOffsetMinutes } from "../../astronomy/timeZones";

/** The `DayKey` of an instant in the device's local calendar. */
export const localDateOf = localDayKeyOfInstant;

const deviceOffsetMinutes = (epochMs: number) => -new Date(epochMs).getTimezoneOffset();

/**
 * The instant of `minutes` after midnight of `day` in `zone`, or in the
 * device's zone when none is given or the platform does not know it.
 *
 * The wall time is read as UTC and corrected twice by the zone's offset at the
 * current guess. Two corrections, never more, give one definite answer on
 * change days too: a time in the spring-forward gap lands an hour before
 * (America/New_York 02:30 → 01:30 EST), a time in the fall-back overlap on its
 * first, daylight-saving occurrence. The device's zone follows the same rule,
 * so an event with an explicit zone and one without fire together.
 */
export function zonedWallTimeToEpoch(day: DayKey, minutes: number, zone?: string | null): number {
  const [year, month, date] = parseDayKey(day);
  const hours = Math.floor(minutes / 60);
  const wanted = Date.UTC(year, month - 1, date, hours, minutes - hours * 60);
  if (zone) {
    try {
      return correctTwice(wanted, (epochMs) => zoneOffsetMinutes(zone, epochMs));
    } catch {
      // A zone the platform's database does not know counts as the device's.
    }
  }
  return correctTwice(wanted, deviceOffsetMinutes);
}

/** `wanted` is the wall time read as UTC; each pass moves the guess by the zone's offset there. */
function correctTwice(wanted: number, offsetMinutesAt: (epochMs: number) => number): number {
  let guess = wanted;
  for (let pass = 0; pass < 2; pass++) guess = wanted - offsetMinutesAt(guess) * 60_000;
  return guess;
}
