/**
 * Day keys and whole-day arithmetic.
 *
 * A `DayKey` is a calendar date written "YYYY-MM-DD": every part has a fixed
 * width, so comparing keys as text orders them by date. All arithmetic goes
 * through `DayNumber`, a day count in UTC, so neither the device's zone nor a
 * daylight-saving change can move a date. Only `todayString` reads the clock.
 */

/** A Gregorian date as ten characters, "2025-01-29"; carries no time zone. */
export type DayKey = `${number}-${number}-${number}`;

/** Whole days since 1970-01-01 (day 0), proleptic Gregorian, counted in UTC. */
export type DayNumber = number;

/** The only bridge between a `DayNumber` and an instant. */
export const MS_PER_DAY = 86_400_000;

/** Gregorian years of navigation, search, date input, moon and sun (inclusive). */
export const SUPPORTED_YEARS = { lower: 1901, upper: 2100 } as const;

/** Lunar years of lunar-date conversion (inclusive); one below `SUPPORTED_YEARS`. */
export const SUPPORTED_LUNAR_YEARS = { lower: 1901, upper: 2099 } as const;

const pad2 = (n: number) => String(n).padStart(2, "0");

/** Builds the key as given: nothing is validated or normalised (2025, 2, 30 → 2025-02-30). */
export function formatDayKey(year: number, month: number, day: number): DayKey {
  return `${String(year).padStart(4, "0")}-${pad2(month)}-${pad2(day)}` as DayKey;
}

/** The first and last days of `SUPPORTED_YEARS`. */
export const FIRST_SUPPORTED_DAY = formatDayKey(SUPPORTED_YEARS.lower, 1, 1);
export const LAST_SUPPORTED_DAY = formatDayKey(SUPPORTED_YEARS.upper, 12, 31);

/** Reads [year, month, day] from the fixed positions; the separators are not examined. */
export function parseDayKey(key: DayKey): [number, number, number] {
  return [Number(key.slice(0, 4)), Number(key.slice(5, 7)), Number(key.slice(8, 10))];
}

/** The UTC instant of 00:00 of a date; a month or day out of range rolls over. */
function utcMidnight(year: number, month: number, day: number): number {
  // setUTCFullYear, unlike Date.UTC, takes years 0–99 literally.
  const date = new Date(0);
  date.setUTCFullYear(year, month - 1, day);
  return date.getTime();
}

export function dayNumber(key: DayKey): DayNumber {
  const [year, month, day] = parseDayKey(key);
  return Math.round(utcMidnight(year, month, day) / MS_PER_DAY);
}

export function dayKeyFromNumber(n: DayNumber): DayKey {
  const date = new Date(n * MS_PER_DAY);
  return formatDayKey(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate());
}

/** The key `count` days later (earlier when negative). The count comes first. */
export function addDays(count: number, key: DayKey): DayKey {
  return dayKeyFromNumber(dayNumber(key) + count);
}

/** dayNumber(b) − dayNumber(a): positive when b is the later date. */
export function daysBetween(a: DayKey, b: DayKey): number {
  return dayNumber(b) - dayNumber(a);
}

const isLeapYear = (year: number) => (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
const MONTH_LENGTHS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31] as const;

/** Days of a Gregorian month (month 1–12), 28 to 31. */
export function daysInMonth(year: number, month: number): number {
  return month === 2 && isLeapYear(year) ? 29 : (MONTH_LENGTHS[month - 1] ?? Number.NaN);
}

export function minKey(a: DayKey, b: DayKey): DayKey {
  return a < b ? a : b;
}

/** Signed days from `from` to `to`; screens pass today first, so the future is positive. */
export function dayDistance(from: DayKey, to: DayKey): number {
  return daysBetween(from, to);
}

/** Today's key in the device's local calendar and zone. */
export function todayString(): DayKey {
  const now = new Date();
  return formatDayKey(now.getFullYear(), now.getMonth() + 1, now.getDate());
}
