/**
 * Julian days (Meeus, Astronomical Algorithms, ch. 7). Calendar dates are
 * proleptic Gregorian going in; coming back, days before 1582-10-15 are Julian.
 */
import { MS_PER_DAY } from "../calendar-core/dayKey";
import { truncate } from "./numeric";

/** JD of the Unix epoch, 1970-01-01 00:00 UT. */
export const UNIX_EPOCH_JD = 2_440_587.5;

/** A calendar date with the hour as a fraction of the day × 24 (not rounded). */
export interface CalendarMoment {
  readonly year: number;
  readonly month: number;
  readonly day: number;
  readonly hour: number;
}

/** The JD of a date; the day may carry a fraction (1.5 is noon of the 1st). */
export function julianDay(year: number, month: number, dayWithFraction: number): number {
  let y = year;
  let m = month;
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  const a = truncate(y / 100);
  const b = 2 - a + truncate(a / 4);
  return truncate(365.25 * (y + 4716)) + truncate(30.6001 * (m + 1)) + dayWithFraction + b - 1524.5;
}

export function calendarFromJulianDay(jd: number): CalendarMoment {
  const z = Math.floor(jd + 0.5);
  const f = jd + 0.5 - z;
  let a = z;
  if (z >= 2_299_161) {
    const alpha = Math.floor((z - 1_867_216.25) / 36_524.25);
    a = z + 1 + alpha - Math.floor(alpha / 4);
  }
  const b = a + 1524;
  const c = Math.floor((b - 122.1) / 365.25);
  const d = Math.floor(365.25 * c);
  const e = Math.floor((b - d) / 30.6001);
  const dayWithFraction = b - d - Math.floor(30.6001 * e) + f;
  const month = e < 14 ? e - 1 : e - 13;
  const year = month > 2 ? c - 4716 : c - 4715;
  const day = truncate(dayWithFraction);
  return { year, month, day, hour: (dayWithFraction - day) * 24 };
}

/** JD (of Universal Time) of an instant in epoch milliseconds. */
export function jdFromEpochMs(ms: number): number {
  return ms / MS_PER_DAY + UNIX_EPOCH_JD;
}

/** Epoch milliseconds of a JD of Universal Time, not rounded. */
export function epochMsFromJd(jdUt: number): number {
  return (jdUt - UNIX_EPOCH_JD) * MS_PER_DAY;
}
