/**
 * The five scripts the search name tables are written in, and which one each
 * UI language reads: both Traditional Chinese languages share one column.
 */
import type { UiLanguage } from "../words/languages";

export const NAME_COLUMNS = ["hant", "hans", "en", "ja", "ko"] as const;
export type NameColumn = (typeof NAME_COLUMNS)[number];

export type NamesByColumn<T> = { readonly [column in NameColumn]: T };

const COLUMN_OF_LANGUAGE: Readonly<Record<UiLanguage, NameColumn>> = {
  "zh-Hant": "hant",
  "zh-HK": "hant",
  "zh-Hans": "hans",
  en: "en",
  ja: "ja",
  ko: "ko",
};

/** The column a UI language reads; anything unknown reads Traditional Chinese. */
export function nameColumnFor(language: UiLanguage): NameColumn {
  return COLUMN_OF_LANGUAGE[language] ?? "hant";
}

/** The valid indexes of a fixed-length table (0–23 for a 24-entry tuple). */
export type TupleIndex<T extends readonly unknown[]> = Exclude<Partial<T>["length"], T["length"]>;
