/**
 * One search over dates, solar terms, traditional festivals and the user's own
 * events and reminders. Pure and synchronous: the search sheet gathers the
 * records, the lunar table and the solar-term dates into the context first.
 */
import type { UiLanguage } from "../words/languages";
import { SUPPORTED_YEARS, formatDayKey, parseDayKey, type DayKey } from "./dayKey";
import type { LunarMonthTable } from "./lunarMonthTable";
import type { SearchEvent, SearchNames, SearchReminder } from "./searchIndex";
import { parseSearchQuery, type SearchQuery } from "./searchQuery";
import { foldCase } from "./searchText";
import { solarTermName, type SolarTermIndex } from "./solarTermNames";
import { TRADITIONAL_FESTIVALS, festivalDate, festivalName, type FestivalIndex } from "./traditionalFestivals";
import { readWrittenDate, type DayMonthOrder } from "./writtenDate";

/** Result groups in display order. */
export const SEARCH_GROUPS = ["dateJump", "solarTerm", "festival", "event", "reminder"] as const;
export type SearchGroup = (typeof SEARCH_GROUPS)[number];

export interface SearchContext {
  readonly language: UiLanguage;
  readonly today: DayKey;
  /** The region's lunar month table; null while it is not loaded. */
  readonly lunar: LunarMonthTable | null;
  /** Titles trimmed and lower-cased beforehand (`searchTitle`). */
  readonly events: readonly SearchEvent[];
  readonly reminders: readonly SearchReminder[];
  /** The names of the terms and festivals (`searchNames` of the UI language). */
  readonly names: SearchNames;
  /** The day of a solar term in a Gregorian year, or null when it is not known. */
  readonly termDate: (year: number, term: SolarTermIndex) => DayKey | null;
  /** How a date written year last reads (12/25/2026 or 25/12/2026): the date field's order (`dayMonthOrderOf`). */
  readonly dayMonthOrder: DayMonthOrder;
}

export type SearchResult =
  | { readonly group: "dateJump" | "solarTerm" | "festival"; readonly title: string; readonly date: DayKey }
  | { readonly group: "event"; readonly title: string; readonly date: DayKey; readonly eventId: string }
  | { readonly group: "reminder"; readonly title: string; readonly date: DayKey | null; readonly reminderId: string };

export interface SearchAnswer {
  readonly results: readonly SearchResult[];
  /** The typed year when it lies outside the supported years, else null. */
  readonly outOfRangeYear: number | null;
}

export function inSupportedYears(year: number): boolean {
  return SUPPORTED_YEARS.lower <= year && year <= SUPPORTED_YEARS.upper;
}

export function searchCalendar(text: string, context: SearchContext): SearchAnswer {
  const typed = text.trim();
  if (typed === "") return { results: [], outOfRangeYear: null };
  const query = parseSearchQuery(typed, context.names.terms);

  // Own records match the whole line, year included.
  const part = foldCase(typed);
  const ownHits: SearchResult[] = [];
  for (const event of context.events) {
    if (event.folded.includes(part)) ownHits.push({ group: "event", title: event.title, date: event.start, eventId: event.id });
  }
  for (const reminder of context.reminders) {
    if (reminder.folded.includes(part)) ownHits.push({ group: "reminder", title: reminder.title, date: reminder.next, reminderId: reminder.id });
  }
  if (query.year !== null && !inSupportedYears(query.year)) return { results: ownHits, outOfRangeYear: query.year };

  const thisYear = parseDayKey(context.today)[0];
  const years = (query.year !== null ? [query.year] : [thisYear, thisYear + 1]).filter(inSupportedYears);
  return {
    results: [...dateJump(typed, query, context.dayMonthOrder), ...termHits(query, years, context), ...festivalHits(query, years, context), ...ownHits],
    outOfRangeYear: null,
  };
}

/**
 * The day a text made of date pieces names, however the program writes days;
 * otherwise the first day of a typed year, also when the pieces name no day
 * ("2025", "2025 年 清明", "2026年13月1日", "December 2026").
 */
function dateJump(typed: string, query: SearchQuery, order: DayMonthOrder): SearchResult[] {
  const jump = (date: DayKey): SearchResult[] => [{ group: "dateJump", title: date, date }];
  const written = readWrittenDate(typed, order);
  if (written === null || written.kind === "noDay") return query.year !== null ? jump(formatDayKey(query.year, 1, 1)) : [];
  // Split rather than read fixed positions: the typed year may have any number of digits.
  return inSupportedYears(Number(written.date.split("-")[0])) ? jump(written.date) : [];
}

function termHits({ term }: SearchQuery, years: readonly number[], context: SearchContext): SearchResult[] {
  if (term === null) return [];
  const title = solarTermName(term, context.language);
  return years.flatMap((year): SearchResult[] => {
    const date = context.termDate(year, term);
    return date === null ? [] : [{ group: "solarTerm", title, date }];
  });
}

/**
 * A festival matches when one of its names contains the keyword ("dragon"),
 * or the keyword contains one of its names in Han characters ("中秋節",
 * "春節快樂"). A festival's year is a lunar year: New Year's Eve and Laba of
 * year Y fall early in Y + 1.
 */
function festivalHits({ keyword }: SearchQuery, years: readonly number[], { lunar, language, names }: SearchContext): SearchResult[] {
  if (keyword === "" || lunar === null) return [];
  const part = foldCase(keyword);
  return TRADITIONAL_FESTIVALS.flatMap((festival, index): SearchResult[] => {
    const title = festivalName(festival, language);
    const matches = names.festivals[index]!.some((name) => name.includes(part)) || names.festivalsInside[index]!.some((name) => part.includes(name));
    if (!matches) return [];
    return years.flatMap((year): SearchResult[] => {
      const date = festivalDate(index as FestivalIndex, year, lunar);
      return date === null ? [] : [{ group: "festival", title, date }];
    });
  });
}
