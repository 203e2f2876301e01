/**
 * Reading back a day as the program writes it for the user: the lists' and
 * titles' dates with their weekday ("Dec 25, 2026 · Fri", "2026年12月25日（金）",
 * "2026년 12월 25일 금요일"), the date field's numbers ("12/25/2026",
 * "2026. 12. 25.", "25/12/2026"), and the loose forms search has always read.
 */
import { daysInMonth, formatDayKey, type DayKey } from "./dayKey";
import { DATE_SIGNS, LOOSE_DATE_SEPARATORS, parseLooseDate } from "./searchQuery";
import { supportedLanguages } from "../words/languages";
import { translate } from "../words/translate";
import { allSteps } from "../shared/idleSlices";

/** Where a date written year last puts its month: 12/25/2026 (month first) or 25/12/2026 (day first). */
export type DayMonthOrder = "monthFirst" | "dayFirst";

/**
 * A text made of date pieces alone: the day they name, or `noDay` when they
 * name none (2026年13月1日, 2025/2/31, a year and month without a day).
 */
export type WrittenDate = { readonly kind: "day"; readonly date: DayKey } | { readonly kind: "noDay" };

const NO_DAY: WrittenDate = { kind: "noDay" };

const SAMPLE_FORMAT = { year: "numeric", month: "2-digit", day: "2-digit", timeZone: "UTC" } as const;

/** The order of a locale's numeric date; the web view's own when none is named (the date field shows that one). */
export function dayMonthOrderOf(locale?: string): DayMonthOrder {
  const types = new Intl.DateTimeFormat(locale, SAMPLE_FORMAT).formatToParts(0).map((part) => part.type);
  return types.indexOf("day") < types.indexOf("month") ? "dayFirst" : "monthFirst";
}

interface DateWords {
  /** Every weekday name the program writes in any UI language, longest first. */
  readonly weekdays: readonly string[];
  /** English month names, full and short, lower-cased, by month index 0–11. */
  readonly months: readonly (readonly string[])[];
}

let dateWords: DateWords | null = null;

// 2023-01-01 was a Sunday: day i of that week is weekday i.
const weekdayInstant = (weekday: number) => Date.UTC(2023, 0, 1 + weekday);

/** Builds the weekday and month names now, so the first keystroke does not pay for them. */
export function prepareDateReading(): DateWords {
  return allSteps(dateReadingSteps());
}

/**
 * `prepareDateReading` in steps, one language's weekday names a step: each
 * builds date formats, and all of them at once outlast an idle slice.
 */
export function* dateReadingSteps(): Generator<void, DateWords, void> {
  if (dateWords) return dateWords;
  const weekdays = new Set<string>();
  for (const language of supportedLanguages) {
    const formats = (["long", "short"] as const).map((weekday) => new Intl.DateTimeFormat(language, { weekday, timeZone: "UTC" }));
    for (let weekday = 0; weekday < 7; weekday++) {
      for (const format of formats) weekdays.add(format.format(weekdayInstant(weekday)));
      weekdays.add(translate(language, `HolidayStrings.weekday.${weekday as 0 | 1 | 2 | 3 | 4 | 5 | 6}`));
    }
    yield;
  }
  const monthFormats = (["long", "short"] as const).map((month) => new Intl.DateTimeFormat("en-US", { month, timeZone: "UTC" }));
  const months = Array.from({ length: 12 }, (_, month) => monthFormats.map((format) => format.format(Date.UTC(2001, month, 1)).toLowerCase()));
  // A run left halfway and another made meanwhile read the same names: the first one made stays.
  dateWords ??= { weekdays: [...weekdays].filter((word) => word !== "").sort((a, b) => b.length - a.length), months };
  return dateWords;
}

const escapeForPattern = (word: string) => word.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

let weekdayPatterns: { readonly leading: RegExp; readonly trailing: RegExp } | null = null;

/**
 * The text without the weekday the program writes beside a date: before it
 * with a comma ("Fri, Dec 25, 2026"), or after it in brackets ("（金）",
 * "(금)"), after a space or "·" (" · Fri", " 週五"), or directly after the
 * day when the name is longer than one character ("25日金曜日", "25日星期五").
 * One-character names (日, 月 in Japanese) need the bracket or the space, so
 * the date's own signs are never taken for them.
 */
function withoutWeekday(text: string): string {
  if (!weekdayPatterns) {
    const { weekdays } = prepareDateReading();
    const any = weekdays.map(escapeForPattern).join("|");
    const long = weekdays.filter((word) => [...word].length > 1).map(escapeForPattern).join("|");
    weekdayPatterns = {
      leading: new RegExp(`^(?:${any})\\s*,\\s*`, "i"),
      trailing: new RegExp(`(?:\\s*[（(]\\s*(?:${any})\\s*[）)]|[\\s·]+(?:${any})|(?:${long}))\\s*$`, "i"),
    };
  }
  return text.replace(weekdayPatterns.leading, "").replace(weekdayPatterns.trailing, "").replace(/[\s·,]+$/, "");
}

/** The day when month and day fit the year's calendar; the year itself is the caller's to check. */
function dayOf(year: number, month: number, day: number): WrittenDate {
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) ? { kind: "day", date: formatDayKey(year, month, day) } : NO_DAY;
}

const englishMonth = (word: string) => prepareDateReading().months.findIndex((names) => names.includes(word.toLowerCase())) + 1;

/**
 * "Dec 25, 2026", "December 25 2026", "25 Dec 2026"; a month and year alone
 * ("December 2026") name no day. Null when the word is no English month.
 */
function withMonthName(text: string): WrittenDate | null {
  const monthOnly = /^([a-z]+)\.?,?\s+\d{4}$/i.exec(text);
  if (monthOnly) return englishMonth(monthOnly[1]!) > 0 ? NO_DAY : null;
  const match = /^([a-z]+)\.?\s+(\d{1,2}),?\s+(\d{4})$/i.exec(text) ?? /^(\d{1,2})\s+([a-z]+)\.?,?\s+(\d{4})$/i.exec(text);
  if (!match) return null;
  const [word, day] = /^\d/.test(match[1]!) ? [match[2]!, match[1]!] : [match[1]!, match[2]!];
  const month = englishMonth(word);
  return month > 0 ? dayOf(Number(match[3]), month, Number(day)) : null;
}

/**
 * Three numbers as year, month and day ("2025/1/29", "2026年10月1号") or, when
 * the year comes last, as the date field writes them: month and day in
 * `order`, or the other way round when only that names a day (25/12/2026).
 */
function withNumbers(text: string, order: DayMonthOrder): WrittenDate | null {
  const pieces = text.split(LOOSE_DATE_SEPARATORS).filter((piece) => piece !== "");
  if (!pieces.every((piece) => /^\d+$/.test(piece))) return null;
  // One number is a year at most, which the caller reads as such.
  if (pieces.length < 2) return null;
  if (pieces.length !== 3) return NO_DAY;
  const [first, second, third] = pieces as [string, string, string];
  const yearLast = first.length <= 2 && third.length === 4 && ![...text].some((character) => DATE_SIGNS.includes(character));
  if (!yearLast) {
    const loose = parseLooseDate(text);
    // Split rather than read fixed positions: the year may have any number of digits.
    return loose === null ? NO_DAY : dayOf(...(loose.split("-").map(Number) as [number, number, number]));
  }
  const year = Number(third);
  const [month, day] = order === "monthFirst" ? [Number(first), Number(second)] : [Number(second), Number(first)];
  const read = dayOf(year, month, day);
  return read.kind === "day" ? read : dayOf(year, day, month);
}

/**
 * The day a typed text names when it is made of date pieces alone, `noDay`
 * when those pieces name no day, and null when the text holds anything else
 * (other words, a lone year), which search then reads by its year alone.
 * `order`: how a date written year last is read, the date field's order.
 */
export function readWrittenDate(text: string, order: DayMonthOrder): WrittenDate | null {
  const bare = withoutWeekday(text.trim());
  return withMonthName(bare) ?? withNumbers(bare, order);
}
