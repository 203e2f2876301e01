/**
 * The holiday dataset, schema 1: one JSON document holding, per region and
 * year, the public holidays and make-up working days. Field names are the wire
 * names. An accepted dataset is never modified.
 */
import type { DayKey } from "../calendar-core/dayKey";
import type { UiLanguage } from "../words/languages";

/** The languages that localized names inside data are written in ("zh-HK" reads "zh-Hant"). */
export const DATA_LANGUAGES = ["en", "zh-Hant", "zh-Hans", "ja", "ko"] as const;
export type DataLanguage = (typeof DATA_LANGUAGES)[number];

/** A display text per data language; any of them may be missing. */
export type LocalizedNames = Partial<Record<DataLanguage, string>>;

export interface HolidaySource {
  title: LocalizedNames;
  /** The publishing authority's page; a link only when it is https. */
  url: string;
  /** Null when the publisher gives no day. */
  published_on: DayKey | null;
  checked_at: DayKey;
}

export type HolidayItemKind = "off" | "work";

export interface HolidayItem {
  k: HolidayItemKind;
  from: DayKey;
  to: DayKey;
  /** Stable identifier: 1–32 characters of "a"–"z" and "_". */
  key: string;
  name: LocalizedNames;
  /** The day replaces a holiday that fell on a rest day. */
  substitute?: boolean;
  /** The key of the holiday this item serves (the one a substitute replaces, or a make-up day pays for). */
  for?: string;
}

export interface HolidayYear {
  rev: number;
  source: HolidaySource;
  items: HolidayItem[];
}

export interface HolidayRegionData {
  /** Keyed by the four-digit year text, "2026". */
  years: Record<string, HolidayYear>;
}

export interface HolidayDataset {
  schema: number;
  version: number;
  /** When the service produced the document; carried, never read. */
  generated_at: string;
  coverage: { from: number };
  regions: Record<string, HolidayRegionData>;
}

/** The data language whose entry a UI language reads: "zh-HK" reads "zh-Hant". */
export function dataLanguageOf(language: UiLanguage): DataLanguage {
  return language === "zh-HK" ? "zh-Hant" : language;
}
