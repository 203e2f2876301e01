/** Month, year and weekday names in the UI language, from the platform's date formats. */
import type { UiLanguage } from "../../words/languages";
import type { CalendarDate, CalendarMonth } from "./calendarDate";
import type { Weekday } from "./monthGrid";

const formatters = new Map<string, Intl.DateTimeFormat>();

/** One formatter per language and form; dates are formatted as UTC midnights so no zone moves them. */
function formatter(language: UiLanguage, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = `${language}|${JSON.stringify(options)}`;
  let found = formatters.get(key);
  if (!found) {
    found = new Intl.DateTimeFormat(language, { ...options, timeZone: "UTC" });
    formatters.set(key, found);
  }
  return found;
}

function utcDate(date: CalendarDate): Date {
  const d = new Date(0);
  d.setUTCFullYear(date.year, date.month - 1, date.day);
  return d;
}

/** 1970-01-04 was a Sunday. */
const SUNDAY = { year: 1970, month: 1, day: 4 };

const weekdayDate = (weekday: number): CalendarDate => ({ ...SUNDAY, day: SUNDAY.day + weekday });

/** The seven narrow weekday names, starting at `firstWeekday`. */
export function narrowWeekdayNames(language: UiLanguage, firstWeekday: Weekday): string[] {
  const format = formatter(language, { weekday: "narrow" });
  return Array.from({ length: 7 }, (_, i) => format.format(utcDate(weekdayDate((firstWeekday + i) % 7))));
}

export function shortWeekdayName(language: UiLanguage, date: CalendarDate): string {
  return formatter(language, { weekday: "short" }).format(utcDate(date));
}

/** "March 2025", "2025年3月". */
export function monthTitle(language: UiLanguage, shown: CalendarMonth): string {
  return formatter(language, { year: "numeric", month: "long" }).format(utcDate({ ...shown, day: 1 }));
}

/** "February – March 2025", "December 2025 – January 2026"; one month alone when both fall in it. */
export function monthRangeTitle(language: UiLanguage, first: CalendarDate, last: CalendarDate): string {
  return formatter(language, { year: "numeric", month: "long" }).formatRange(utcDate(first), utcDate(last));
}

/** "Saturday, March 1, 2025": what a screen reader says for a day of the grid. */
export function fullDateName(language: UiLanguage, date: CalendarDate): string {
  return formatter(language, { dateStyle: "full" }).format(utcDate(date));
}

export function yearTitle(language: UiLanguage, year: number): string {
  return formatter(language, { year: "numeric" }).format(utcDate({ year, month: 1, day: 1 }));
}

export function shortMonthName(language: UiLanguage, month: number): string {
  return formatter(language, { month: "short" }).format(utcDate({ year: 2001, month, day: 1 }));
}
