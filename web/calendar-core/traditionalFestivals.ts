/**
 * The twelve traditional lunar festivals that search knows, each on a day of
 * a normal (never a leap) lunar month, with its names in the five scripts of
 * search. New Year's Eve is the last day of month 12, whether that month has
 * 29 or 30 days.
 */
import type { UiLanguage } from "../words/languages";
import type { DayKey } from "./dayKey";
import type { LunarMonthTable } from "./lunarMonthTable";
import { nameColumnFor, type NamesByColumn, type TupleIndex } from "./searchNames";

export interface TraditionalFestival {
  readonly lunarMonth: number;
  /** "last": the month's last day. */
  readonly lunarDay: number | "last";
  readonly names: NamesByColumn<string>;
}

export const TRADITIONAL_FESTIVALS = [
  { lunarMonth: 12, lunarDay: "last", names: { hant: "除夕", hans: "除夕", en: "New Year's Eve", ja: "除夕", ko: "섣달그믐" } },
  { lunarMonth: 1, lunarDay: 1, names: { hant: "春節", hans: "春节", en: "Lunar New Year", ja: "春節", ko: "춘절" } },
  { lunarMonth: 1, lunarDay: 15, names: { hant: "元宵", hans: "元宵", en: "Lantern", ja: "元宵節", ko: "원소절" } },
  { lunarMonth: 2, lunarDay: 2, names: { hant: "龍抬頭", hans: "龙抬头", en: "Dragon Head", ja: "竜抬頭", ko: "용대두" } },
  { lunarMonth: 3, lunarDay: 3, names: { hant: "上巳", hans: "上巳", en: "Shangsi", ja: "上巳", ko: "상사" } },
  { lunarMonth: 5, lunarDay: 5, names: { hant: "端午", hans: "端午", en: "Dragon Boat", ja: "端午", ko: "단오" } },
  { lunarMonth: 7, lunarDay: 7, names: { hant: "七夕", hans: "七夕", en: "Qixi", ja: "七夕", ko: "칠석" } },
  { lunarMonth: 7, lunarDay: 15, names: { hant: "中元", hans: "中元", en: "Ghost", ja: "中元", ko: "중원" } },
  { lunarMonth: 8, lunarDay: 15, names: { hant: "中秋", hans: "中秋", en: "Mid-Autumn", ja: "中秋", ko: "중추" } },
  { lunarMonth: 9, lunarDay: 9, names: { hant: "重陽", hans: "重阳", en: "Double Ninth", ja: "重陽", ko: "중양" } },
  { lunarMonth: 10, lunarDay: 15, names: { hant: "下元", hans: "下元", en: "Xiayuan", ja: "下元", ko: "하원" } },
  { lunarMonth: 12, lunarDay: 8, names: { hant: "臘八", hans: "腊八", en: "Laba", ja: "臘八", ko: "납팔" } },
] as const satisfies readonly TraditionalFestival[];

export type FestivalIndex = TupleIndex<typeof TRADITIONAL_FESTIVALS>;

export function festivalName(festival: TraditionalFestival, language: UiLanguage): string {
  return festival.names[nameColumnFor(language)];
}

/** The festival's day in a lunar year, or null when the table lacks that month. */
export function festivalDate(festival: FestivalIndex, lunarYear: number, table: LunarMonthTable): DayKey | null {
  const { lunarMonth, lunarDay } = TRADITIONAL_FESTIVALS[festival];
  const day = lunarDay === "last" ? table.monthLength(lunarYear, lunarMonth, false) : lunarDay;
  return day === null ? null : table.gregorian(lunarYear, lunarMonth, false, day);
}
