/**
 * The tabular (arithmetical) Islamic calendar with the civil epoch: 30-year
 * cycles of 11 leap years, months of 30 and 29 days in turn. It is what the
 * Eid festivals are dated by; the real months follow the moon sighting and
 * may begin a day or two apart.
 */
import { type DayKey, parseDayKey } from "../calendar-core/dayKey";
import { julianDay } from "../astronomy/julianDay";

export interface IslamicDate {
  readonly year: number;
  /** 1–12. */
  readonly month: number;
  /** 1–30. */
  readonly day: number;
}

/** Julian day of 1 Muharram, year 1 (16 July 622, Julian calendar). */
const ISLAMIC_CIVIL_EPOCH = 1_948_440;

/** The integer Julian day number of a Gregorian date: the Julian day that begins at its noon. */
export function julianDayNumber(year: number, month: number, day: number): number {
  return julianDay(year, month, day) + 0.5;
}

const div = (a: number, b: number) => Math.trunc(a / b);

export function islamicDate(key: DayKey): IslamicDate {
  let l = julianDayNumber(...parseDayKey(key)) - ISLAMIC_CIVIL_EPOCH + 10632;
  const n = div(l - 1, 10631);
  l = l - 10631 * n + 354;
  const j = div(10985 - l, 5316) * div(50 * l, 17719) + div(l, 5670) * div(43 * l, 15238);
  l = l - div(30 - j, 15) * div(17719 * j, 50) - div(j, 16) * div(15238 * j, 43) + 29;
  const month = div(24 * l, 709);
  return { year: 30 * n + j - 30, month, day: l - div(709 * month, 24) };
}
