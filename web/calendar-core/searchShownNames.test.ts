import type { UiLanguage } from "../words/languages";
import { formatDayKey } from "./dayKey";
import { LunarMonthTable } from "./lunarMonthTable";
import { searchCalendar, type SearchContext } from "./searchCalendar";
import { NO_SHOWN_NAMES, searchNames, type ShownNames } from "./searchIndex";
import { nameColumnFor, NAME_COLUMNS, type NameColumn, type NamesByColumn } from "./searchNames";
import { SOLAR_TERM_INDEXES, SOLAR_TERM_NAMES, solarTermName, type SolarTermIndex } from "./solarTermNames";
import { LUNAR_CHINA_2019_2026 } from "./testSupport/lunarChina2019to2026";
import { pinDefaultLocale } from "./testSupport/pinDefaultLocale";
import { TRADITIONAL_FESTIVALS, festivalName, type FestivalIndex } from "./traditionalFestivals";

pinDefaultLocale("en-US");

// The names the stand-in service's packs give (the day page, the month grid and
// the notifications show them), by pack column. Terms differ from the search
// table only in English; festivals carry a full name and a grid badge.
const PACK_TERM_NAMES_EN_DIFFERING: Partial<Record<SolarTermIndex, string>> = { 6: "Clear and Bright", 9: "Grain Buds", 19: "Frost's Descent" };
const PACK_FESTIVAL_NAMES: Partial<Record<FestivalIndex, NamesByColumn<readonly [string, string]>>> = {
  0: { hant: ["除夕", "除夕"], hans: ["除夕", "除夕"], en: ["Lunar New Year's Eve", "NY Eve"], ja: ["旧暦の大晦日", "除夕"], ko: ["섣달 그믐", "그믐"] },
  1: { hant: ["春節（農曆新年）", "春節"], hans: ["春节（农历新年）", "春节"], en: ["Lunar New Year", "LNY"], ja: ["春節（旧正月）", "春節"], ko: ["설날", "설날"] },
  2: { hant: ["元宵節", "元宵"], hans: ["元宵节", "元宵"], en: ["Lantern Festival", "Lantern"], ja: ["元宵節", "元宵"], ko: ["정월 대보름", "대보름"] },
  5: { hant: ["端午節", "端午"], hans: ["端午节", "端午"], en: ["Dragon Boat Festival", "Dragon Boat"], ja: ["端午節", "端午"], ko: ["단오", "단오"] },
  6: { hant: ["七夕", "七夕"], hans: ["七夕节", "七夕"], en: ["Qixi Festival", "Qixi"], ja: ["七夕（旧暦）", "七夕"], ko: ["칠석", "칠석"] },
  7: { hant: ["中元節", "中元"], hans: ["中元节", "中元"], en: ["Ghost Festival", "Ghost"], ja: ["中元節", "中元"], ko: ["백중", "백중"] },
  8: { hant: ["中秋節", "中秋"], hans: ["中秋节", "中秋"], en: ["Mid-Autumn Festival", "Mid-Autumn"], ja: ["中秋節（十五夜）", "中秋"], ko: ["추석", "추석"] },
  9: { hant: ["重陽節", "重陽"], hans: ["重阳节", "重阳"], en: ["Double Ninth Festival", "Double 9th"], ja: ["重陽節", "重陽"], ko: ["중양절", "중양"] },
  11: { hant: ["臘八節", "臘八"], hans: ["腊八节", "腊八"], en: ["Laba Festival", "Laba"], ja: ["臘八節", "臘八"], ko: ["납팔절", "납팔"] },
};

function packNames(column: NameColumn): ShownNames {
  return {
    terms: new Map(
      SOLAR_TERM_INDEXES.map((term) => [term, [(column === "en" && PACK_TERM_NAMES_EN_DIFFERING[term]) || SOLAR_TERM_NAMES[column][term]]]),
    ),
    festivals: new Map(
      Object.entries(PACK_FESTIVAL_NAMES).map(([index, names]) => [Number(index) as FestivalIndex, names![column]]),
    ),
  };
}

const lunar = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026.filter(([year]) => year >= 2024 && year <= 2026));
const context = (language: UiLanguage, shown: ShownNames): SearchContext => ({
  language,
  today: "2025-06-15",
  lunar,
  events: [],
  reminders: [],
  names: searchNames(language, shown),
  termDate: (year, term) => formatDayKey(year, Math.floor(term / 2) + 1, 6),
  dayMonthOrder: "monthFirst",
});
const titles = (text: string, ctx: SearchContext, group: string) =>
  searchCalendar(text, ctx).results.filter((result) => result.group === group).map((result) => result.title);

const LANGUAGES: UiLanguage[] = ["zh-Hant", "zh-HK", "zh-Hans", "en", "ja", "ko"];

describe("search by every name the program shows", () => {
  it.each(LANGUAGES)("finds each term by its table names and its pack name, titled as in the table (%s)", (language) => {
    const ctx = context(language, packNames(nameColumnFor(language)));
    for (const term of SOLAR_TERM_INDEXES) {
      const title = solarTermName(term, language);
      const names = [...NAME_COLUMNS.map((column) => SOLAR_TERM_NAMES[column][term]), ...packNames(nameColumnFor(language)).terms.get(term)!];
      for (const name of names) expect(titles(name, ctx, "solarTerm"), `${language} ${name}`).toEqual([title, title]);
    }
  });

  it.each(LANGUAGES)("finds each festival by its table name and its pack names, titled as in the table (%s)", (language) => {
    const shown = packNames(nameColumnFor(language));
    const ctx = context(language, shown);
    TRADITIONAL_FESTIVALS.forEach((festival, index) => {
      const title = festivalName(festival, language);
      for (const name of [title, ...(shown.festivals.get(index as FestivalIndex) ?? [])]) {
        expect(titles(name, ctx, "festival"), `${language} ${name}`).toContain(title);
      }
    });
  });

  it.each<[string, UiLanguage, string, string[]]>([
    ["a festival's name inside the keyword", "zh-Hant", "中秋節", ["中秋", "中秋"]],
    ["the same in Simplified Chinese", "zh-Hans", "端午节", ["端午", "端午"]],
    ["a greeting holding the name", "zh-Hant", "春節快樂", ["春節", "春節"]],
    ["in Japanese", "ja", "中秋節", ["中秋", "中秋"]],
    ["in a Japanese phrase", "ja", "中秋の名月", ["中秋", "中秋"]],
    ["a Latin name inside the keyword is no match", "en", "Dragon Boat Festival", []],
  ])("%s, without the pack's names", (_, language, text, expected) => {
    expect(titles(text, context(language, NO_SHOWN_NAMES), "festival")).toEqual(expected);
  });

  // A name found inside an ordinary word names no festival; the word itself, or part of it, still does.
  it.each<[UiLanguage, string, string[]]>([
    ["en", "Alabama trip", []],
    ["en", "laba", ["Laba", "Laba"]],
    ["en", "Ghostbusters night", []],
    ["en", "ghost", ["Ghost", "Ghost"]],
    ["en", "Ghost Festival", ["Ghost", "Ghost"]],
    ["en", "Dragon Boat Festival", ["Dragon Boat", "Dragon Boat"]],
    ["ko", "상사 회의", []],
    ["ko", "상사", ["상사", "상사"]],
    ["ko", "중원 여행", []],
    ["ko", "중원", ["중원", "중원"]],
    ["ko", "그믐달 보기", []],
    ["ko", "그믐", ["섣달그믐", "섣달그믐"]],
    ["zh-Hant", "春節快樂", ["春節", "春節"]],
  ])("%s %s, with the pack's names", (language, text, expected) => {
    expect(titles(text, context(language, packNames(nameColumnFor(language))), "festival")).toEqual(expected);
  });

  it("finds a term by the pack's name only once the names are known; a term name inside a word still names none", () => {
    expect(titles("Clear and Bright", context("en", NO_SHOWN_NAMES), "solarTerm")).toEqual([]);
    expect(titles("clear and bright", context("en", packNames("en")), "solarTerm")).toEqual(["Pure Brightness", "Pure Brightness"]);
    expect(titles("清明節", context("zh-Hant", packNames("hant")), "solarTerm")).toEqual([]);
  });

  it("lists every festival a keyword names in table order", () => {
    // Korean: the pack calls Mid-Autumn 추석 and the table 중추.
    expect(titles("추석", context("ko", packNames("ko")), "festival")).toEqual(["중추", "중추"]);
    expect(titles("New Year", context("en", packNames("en")), "festival")).toEqual([
      "New Year's Eve", "New Year's Eve", "Lunar New Year", "Lunar New Year",
    ]);
    expect(titles("Lunar New Year's Eve", context("en", packNames("en")), "festival")).toEqual(["New Year's Eve", "New Year's Eve"]);
  });
});
