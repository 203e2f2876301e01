/**
 * Reading the one line typed into search: a year, a solar-term name and the
 * rest as a keyword, or a whole date written loosely ("2025/1/29").
 */
import { formatDayKey, type DayKey } from "./dayKey";
import { TABLE_TERM_NAMES } from "./solarTermNames";
import { sameIgnoringCase } from "./searchText";
import type { SolarTermIndex } from "./solarTermNames";

export interface SearchQuery {
  /** A typed four-digit year; not checked against the supported range. */
  readonly year: number | null;
  /** The solar term that the keyword names in any script. */
  readonly term: SolarTermIndex | null;
  /** The trimmed text without the year. */
  readonly keyword: string;
}

// Four ASCII digits standing alone (so neither "20250" nor "２０２５"), with any
// space, the ideographic one included, and a year sign after them.
const YEAR_PATTERN = /(?<!\d)\d{4}(?!\d)\s*[年년]?/;

/** `termNames`: by term index, every name that names the term (the tables' own unless given). */
export function parseSearchQuery(text: string, termNames: readonly (readonly string[])[] = TABLE_TERM_NAMES): SearchQuery {
  const t = text.trim();
  const match = YEAR_PATTERN.exec(t);
  const year = match ? Number(match[0].slice(0, 4)) : null;
  const keyword = match ? (t.slice(0, match.index) + t.slice(match.index + match[0].length)).trim() : t;
  const index = termNames.findIndex((names) => names.some((name) => sameIgnoringCase(keyword, name)));
  return { year, term: index < 0 ? null : (index as SolarTermIndex), keyword };
}

// Only the ASCII space separates: "2025　1　1" with ideographic spaces is no date.
// The year, month and day signs separate too, so "2026年10月1日", "2026年10月1号"
// and "2026년 10월 1일" read as dates; a trailing day sign leaves an empty piece.
/** The signs written after a date's year, month and day. */
export const DATE_SIGNS = "年月日号號년월일";
export const LOOSE_DATE_SEPARATORS = new RegExp(`[-/. ${DATE_SIGNS}]+`);

/**
 * Three whole numbers read as year, month and day, with the month 1–12 and the
 * day 1–31. Neither the year nor the day against its month is checked: the
 * caller decides what a usable date is.
 */
export function parseLooseDate(text: string): DayKey | null {
  const numbers = text
    .split(LOOSE_DATE_SEPARATORS)
    .filter((piece) => piece !== "")
    .map(Number);
  if (numbers.length !== 3 || !numbers.every(Number.isInteger)) return null;
  const [year, month, day] = numbers as [number, number, number];
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 ? formatDayKey(year, month, day) : null;
}
