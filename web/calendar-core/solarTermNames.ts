/**
 * The 24 solar terms in the order they fall in a Gregorian year, Minor Cold
 * (index 0) to Winter Solstice (index 23), in the five scripts of search. The
 * lists are parallel: index i names the same term in every column.
 */
import type { UiLanguage } from "../words/languages";
import { NAME_COLUMNS, nameColumnFor, type NamesByColumn, type TupleIndex } from "./searchNames";

export const SOLAR_TERM_NAMES = {
  hant: ["小寒", "大寒", "立春", "雨水", "驚蟄", "春分", "清明", "穀雨", "立夏", "小滿", "芒種", "夏至", "小暑", "大暑", "立秋", "處暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"],
  hans: ["小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至", "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"],
  en: ["Minor Cold", "Major Cold", "Start of Spring", "Rain Water", "Awakening of Insects", "Spring Equinox", "Pure Brightness", "Grain Rain", "Start of Summer", "Grain Full", "Grain in Ear", "Summer Solstice", "Minor Heat", "Major Heat", "Start of Autumn", "End of Heat", "White Dew", "Autumn Equinox", "Cold Dew", "Frost Descent", "Start of Winter", "Minor Snow", "Major Snow", "Winter Solstice"],
  ja: ["小寒", "大寒", "立春", "雨水", "啓蟄", "春分", "清明", "穀雨", "立夏", "小満", "芒種", "夏至", "小暑", "大暑", "立秋", "処暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"],
  ko: ["소한", "대한", "입춘", "우수", "경칩", "춘분", "청명", "곡우", "입하", "소만", "망종", "하지", "소서", "대서", "입추", "처서", "백로", "추분", "한로", "상강", "입동", "소설", "대설", "동지"],
} as const satisfies NamesByColumn<readonly string[]>;

export type SolarTermIndex = TupleIndex<typeof SOLAR_TERM_NAMES.en>;

/** Every term index in table order. */
export const SOLAR_TERM_INDEXES = SOLAR_TERM_NAMES.en.map((_, index) => index as SolarTermIndex);

export function solarTermName(term: SolarTermIndex, language: UiLanguage): string {
  return SOLAR_TERM_NAMES[nameColumnFor(language)][term];
}

/** The search tables' own term names, the one list `parseSearchQuery` needs without a pack. */
export const TABLE_TERM_NAMES: readonly (readonly string[])[] = SOLAR_TERM_INDEXES.map((term) =>
  NAME_COLUMNS.map((column) => SOLAR_TERM_NAMES[column][term]),
);
