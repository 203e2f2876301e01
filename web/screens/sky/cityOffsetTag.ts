import { parseDayKey, type DayKey } from "../../calendar-core/dayKey";
import { zonedWallTimeToUtc, zoneOffsetMinutes } from "../../astronomy/timeZones";

/** The device zone's offset from UTC at 12:00 local time of the day, minutes east. */
export function deviceOffsetAtNoon(date: DayKey, zone: string): number {
  const [year, month, day] = parseDayKey(date);
  return zoneOffsetMinutes(zone, zonedWallTimeToUtc(zone, year, month, day, 12));
}

/**
 * How far a city's clock is from the device's, as the parameters of the offset
 * tag; none when they agree or differ by a part of an hour (such a tag would
 * read "+2.5 h" and help nobody).
 */
export function cityOffsetTag(cityOffset: number, deviceOffset: number): { sign: string; h: number } | null {
  const diff = cityOffset - deviceOffset;
  if (diff === 0 || diff % 60 !== 0) return null;
  return { sign: diff > 0 ? "+" : "\u2212", h: Math.abs(diff) / 60 };
}
