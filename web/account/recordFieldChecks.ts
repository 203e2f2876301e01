/**
 * Checks on record fields that arrive from outside the program (sync and
 * import), one definition each. Editors count titles in UTF-16 code units;
 * these paths count code points, so a character outside the basic plane
 * counts once.
 */
import { daysInMonth, formatDayKey, SUPPORTED_YEARS, type DayKey } from "../calendar-core/dayKey";

export function codePointLength(text: string): number {
  let count = 0;
  for (const _ of text) count += 1;
  return count;
}

/** The first `limit` code points of `text`; never splits a surrogate pair. */
export function cutToCodePoints(text: string, limit: number): string {
  let count = 0;
  let end = 0;
  for (const char of text) {
    if (count === limit) return text.slice(0, end);
    count += 1;
    end += char.length;
  }
  return text;
}

/** A whole day of the supported years that exists in its month. */
export function isExistingDate(year: number, month: number, day: number): boolean {
  return (
    Number.isInteger(year) &&
    Number.isInteger(month) &&
    Number.isInteger(day) &&
    year >= SUPPORTED_YEARS.lower &&
    year <= SUPPORTED_YEARS.upper &&
    month >= 1 &&
    month <= 12 &&
    day >= 1 &&
    // A day past its month's end would land on another date once padded.
    day <= daysInMonth(year, month)
  );
}

const DATE_TEXT = /^(\d{4})-(\d{1,2})-(\d{1,2})$/;

/** "YYYY-M-D" with one- or two-digit month and day, naming a day of 1901–2100 that exists. */
export function isValidDateString(text: string): boolean {
  const match = DATE_TEXT.exec(text);
  return match !== null && isExistingDate(Number(match[1]), Number(match[2]), Number(match[3]));
}

/** A valid date text with month and day padded to two digits. */
export function normalizeDateString(text: string): DayKey {
  const [year = Number.NaN, month = Number.NaN, day = Number.NaN] = text.split("-").map(Number);
  return formatDayKey(year, month, day);
}

export function isValidMinuteOfDay(value: unknown): value is number {
  return Number.isInteger(value) && (value as number) >= 0 && (value as number) <= 1439;
}

const zoneAnswers = new Map<string, boolean>();

/** Whether the platform's date formatting accepts `text` as a time-zone name. */
export function isValidTimeZone(text: string): boolean {
  let known = zoneAnswers.get(text);
  if (known === undefined) {
    try {
      new Intl.DateTimeFormat("en-US", { timeZone: text });
      known = text !== "";
    } catch {
      known = false;
    }
    zoneAnswers.set(text, known);
  }
  return known;
}

/** A stored text field that may be absent: anything but text reads as null. */
export const textOrNull = (value: unknown): string | null => (typeof value === "string" ? value : null);

/** A stored alarm offset: an integer of any sign, else null. */
export const integerOrNull = (value: unknown): number | null => (Number.isInteger(value) ? (value as number) : null);

/**
 * An event's six optional fields as they leave the device (sync and export),
 * in their fixed order: a missing or wrong-typed value goes out as null, which
 * every other device accepts.
 */
export function eventOptionalFields(event: {
  readonly alarmOffsetMinutes?: unknown;
  readonly location?: unknown;
  readonly url?: unknown;
  readonly tagsRaw?: unknown;
  readonly colorToken?: unknown;
  readonly notes?: unknown;
}) {
  return {
    alarmOffsetMinutes: integerOrNull(event.alarmOffsetMinutes),
    location: textOrNull(event.location),
    url: textOrNull(event.url),
    tagsRaw: textOrNull(event.tagsRaw),
    colorToken: textOrNull(event.colorToken),
    notes: textOrNull(event.notes),
  };
}
