/**
 * What search compares, prepared once when the records or the language change
 * rather than on every keystroke: the records' titles trimmed and lower-cased,
 * and every name of each solar term and festival that the program shows.
 */
import type { UiLanguage } from "../words/languages";
import type { DayKey } from "./dayKey";
import { foldCase, prepareTextComparison } from "./searchText";
import { SOLAR_TERM_INDEXES, TABLE_TERM_NAMES, type SolarTermIndex } from "./solarTermNames";
import { TRADITIONAL_FESTIVALS, festivalName, type FestivalIndex } from "./traditionalFestivals";
import { prepareDateReading } from "./writtenDate";

/** A record's title as search shows it (trimmed) and as it compares it (lower-cased). */
export interface SearchTitle {
  readonly title: string;
  readonly folded: string;
}

export function searchTitle(title: string): SearchTitle {
  const trimmed = title.trim();
  return { title: trimmed, folded: foldCase(trimmed) };
}

/** The fields of an event that search reads: its id and first day. */
export type SearchEvent = { readonly id: string; readonly start: DayKey } & SearchTitle;

/** The fields of a reminder that search reads, with its next occurrence (null: none to come). */
export type SearchReminder = { readonly id: string; readonly next: DayKey | null } & SearchTitle;

/**
 * Names the screens and notifications show besides the search tables' (the
 * data pack's, in the UI language), by term and by festival.
 */
export interface ShownNames {
  readonly terms: ReadonlyMap<SolarTermIndex, readonly string[]>;
  readonly festivals: ReadonlyMap<FestivalIndex, readonly string[]>;
}

export const NO_SHOWN_NAMES: ShownNames = { terms: new Map(), festivals: new Map() };

export interface SearchNames {
  /** By term index: the names in all five table columns, then the shown ones; a keyword must equal one. */
  readonly terms: readonly (readonly string[])[];
  /** By festival index: its table name in the UI language, then the shown ones, lower-cased; each contains the keyword to match. */
  readonly festivals: readonly (readonly string[])[];
  /**
   * By festival index: those of its names written in Han characters alone,
   * which also match inside a longer keyword (中秋節, 春節快樂). A name in
   * letters or Hangul would match inside ordinary words (Alabama, 상사 회의).
   */
  readonly festivalsInside: readonly (readonly string[])[];
}

const HAN_ONLY = /^\p{Script=Han}+$/u;

export function searchNames(language: UiLanguage, shown: ShownNames): SearchNames {
  prepareTextComparison();
  prepareDateReading();
  const festivals = TRADITIONAL_FESTIVALS.map((festival, index) =>
    [...new Set([festivalName(festival, language), ...(shown.festivals.get(index as FestivalIndex) ?? [])].map(foldCase))].filter(
      (name) => name !== "",
    ),
  );
  return {
    terms: SOLAR_TERM_INDEXES.map((term) => [...TABLE_TERM_NAMES[term]!, ...(shown.terms.get(term) ?? []).filter((name) => name !== "")]),
    festivals,
    festivalsInside: festivals.map((names) => names.filter((name) => HAN_ONLY.test(name))),
  };
}
