/**
 * Day keys and whole-day arithmetic.
 *
 * A `DayKey` is a calendar date written "YYYY-MM-DD": every part has a fixed
 * width, so comparing keys as text orders them by date. All arithmetic goes
 * through `DayNumber`, a day count in UTC computed on integers, so neither the
 * device's zone nor a daylight-saving change can move a date. Only
 * `todayString` reads the clock.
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
  return [numberAt(key, 0, 4), numberAt(key, 5, 7), numberAt(key, 8, 10)];
}

/**
 * `Number(text.slice(from, to))`, read digit by digit where every character
 * there is one: a start with thousands of stored records reads their days
 * many times over, and cutting out a piece of text for each costs more.
 */
function numberAt(text: string, from: number, to: number): number {
  let value = 0;
  for (let i = from; i < to; i++) {
    const digit = text.charCodeAt(i) - 48;
    if (!(digit >= 0 && digit <= 9)) return Number(text.slice(from, to));
    value = value * 10 + digit;
  }
  return value;
}

/** Days in 400 Gregorian years, the calendar's full cycle. */
const DAYS_PER_ERA = 146_097;
/** Day number of 0000-03-01, the start of the cycle that years are counted in. */
const ERA_EPOCH = -719_468;

/**
 * The day number of a date by integer arithmetic alone (no Date object: the
 * calendar and the schedule call this for every cell and occurrence). Years
 * are counted from 1 March so that a leap day ends the year; a month or day
 * out of range rolls over as calendar arithmetic does.
 */
export function daysFromCivil(year: number, month: number, day: number): DayNumber {
  const monthIndex = month - 1;
  const y = year + Math.floor(monthIndex / 12) - (((monthIndex % 12) + 12) % 12 < 2 ? 1 : 0);
  const fromMarch = (((monthIndex % 12) + 12) % 12 + 10) % 12;
  const era = Math.floor(y / 400);
  const yearOfEra = y - era * 400;
  const dayOfYear = Math.floor((153 * fromMarch + 2) / 5) + day - 1;
  const dayOfEra = yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) + dayOfYear;
  return era * DAYS_PER_ERA + dayOfEra + ERA_EPOCH;
}

export function dayNumber(key: DayKey): DayNumber {
  // No list in between: a store's load asks this for thousands of records.
  return daysFromCivil(numberAt(key, 0, 4), numberAt(key, 5, 7), numberAt(key, 8, 10));
}

/** The inverse of `daysFromCivil` as year, month and day; a fraction of a day counts as the day it falls in. */
export function civilFromDays(n: DayNumber): [number, number, number] {
  const z = Math.floor(n) - ERA_EPOCH;
  const era = Math.floor(z / DAYS_PER_ERA);
  const dayOfEra = z - era * DAYS_PER_ERA;
  const yearOfEra = Math.floor(
    (dayOfEra - Math.floor(dayOfEra / 1460) + Math.floor(dayOfEra / 36_524) - Math.floor(dayOfEra / 146_096)) / 365,
  );
  const dayOfYear = dayOfEra - (365 * yearOfEra + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100));
  const fromMarch = Math.floor((5 * dayOfYear + 2) / 153);
  const day = dayOfYear - Math.floor((153 * fromMarch + 2) / 5) + 1;
  const month = fromMarch < 10 ? fromMarch + 3 : fromMarch - 9;
  return [yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day];
}

/** The day key of a day number (`civilFromDays` written as a key). */
export function dayKeyFromNumber(n: DayNumber): DayKey {
  const [year, month, day] = civilFromDays(n);
  return formatDayKey(year, month, day);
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

/** The shape of a day key: the whole text is "YYYY-MM-DD". */
export const DAY_KEY_PATTERN = /^\d{4}-\d{2}-\d{2}$/;

/**
 * The text itself when it is a real calendar date, else null. A day past its
 * month's end is refused too: read as a day number it would silently become a
 * day of the next month.
 */
export function validDayKey(value: unknown): DayKey | null {
  // Read digit by digit in one pass: a store's load checks thousands of keys before the first screen.
  if (typeof value !== "string" || value.length !== 10) return null;
  let year = 0;
  let month = 0;
  let day = 0;
  for (let i = 0; i < 10; i++) {
    const code = value.charCodeAt(i);
    if (i === 4 || i === 7) {
      if (code !== DASH) return null;
      continue;
    }
    const digit = code - ZERO;
    if (!(digit >= 0 && digit <= 9)) return null;
    if (i < 4) year = year * 10 + digit;
    else if (i < 7) month = month * 10 + digit;
    else day = day * 10 + digit;
  }
  if (month < 1 || month > 12 || day < 1 || (day > 28 && day > daysInMonth(year, month))) return null;
  return value as DayKey;
}

const DASH = 45;
const ZERO = 48;

/** Signed days from `from` to `to`; screens pass today first, so the future is positive. */
export function dayDistance(from: DayKey, to: DayKey): number {
  return daysBetween(from, to);
}

/** Today's key in the device's local calendar and zone. */
export function todayString(): DayKey {
  const now = new Date();
  return formatDayKey(now.getFullYear(), now.getMonth() + 1, now.getDate());
}
