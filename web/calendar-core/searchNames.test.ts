import type { UiLanguage } from "../words/languages";
import { LunarMonthTable } from "./lunarMonthTable";
import { SOLAR_TERM_NAMES, solarTermName } from "./solarTermNames";
import { LUNAR_CHINA_2019_2026 } from "./testSupport/lunarChina2019to2026";
import { TRADITIONAL_FESTIVALS, festivalDate, festivalName, type FestivalIndex } from "./traditionalFestivals";

describe("name tables", () => {
  // Written as code points: these are the entries where a look-alike character
  // from another script slips in most easily.
  it.each([
    ["Awakening of Insects, ja", SOLAR_TERM_NAMES.ja[4], "\u5553\u87c4"],
    ["Awakening of Insects, hant", SOLAR_TERM_NAMES.hant[4], "\u9a5a\u87c4"],
    ["Awakening of Insects, hans", SOLAR_TERM_NAMES.hans[4], "\u60ca\u86f0"],
    ["Grain Full, ja", SOLAR_TERM_NAMES.ja[9], "\u5c0f\u6e80"],
    ["End of Heat, ja", SOLAR_TERM_NAMES.ja[15], "\u51e6\u6691"],
    ["Dragon Head, ja", TRADITIONAL_FESTIVALS[3].names.ja, "\u7adc\u62ac\u982d"],
    ["Dragon Head, hant", TRADITIONAL_FESTIVALS[3].names.hant, "\u9f8d\u62ac\u982d"],
    ["Lunar New Year, ko", TRADITIONAL_FESTIVALS[1].names.ko, "\ucd98\uc808"],
    ["New Year's Eve, ko", TRADITIONAL_FESTIVALS[0].names.ko, "\uc123\ub2ec\uadf8\ubbd0"],
    ["New Year's Eve, en", TRADITIONAL_FESTIVALS[0].names.en, "New Year\u0027s Eve"],
  ])("%s", (_, actual, expected) => {
    expect(actual).toBe(expected);
  });

  it("runs the terms from Minor Cold to Winter Solstice", () => {
    expect([SOLAR_TERM_NAMES.en[0], SOLAR_TERM_NAMES.en[23]]).toEqual(["Minor Cold", "Winter Solstice"]);
  });

  it.each<[UiLanguage, string, string]>([
    ["zh-Hant", "驚蟄", "龍抬頭"],
    ["zh-HK", "驚蟄", "龍抬頭"],
    ["zh-Hans", "惊蛰", "龙抬头"],
    ["en", "Awakening of Insects", "Dragon Head"],
    ["ja", "啓蟄", "竜抬頭"],
    ["ko", "경칩", "용대두"],
  ])("reads the column of %s", (language, term, festival) => {
    expect(solarTermName(4, language)).toBe(term);
    expect(festivalName(TRADITIONAL_FESTIVALS[3], language)).toBe(festival);
  });
});

// Leap months in the fixture: the 2nd of 2023 and the 6th of 2025.
describe("festivalDate", () => {
  const table = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);
  it.each<[string, FestivalIndex, number, string | null]>([
    ["Lunar New Year", 1, 2025, "2025-01-29"],
    ["New Year's Eve after a 29-day month 12, in the next Gregorian year", 0, 2024, "2025-01-28"],
    ["New Year's Eve after a 30-day month 12", 0, 2023, "2024-02-09"],
    ["Dragon Head in a year with a leap 2nd month: the normal month", 3, 2023, "2023-02-21"],
    ["Ghost Festival after a leap 6th month", 7, 2025, "2025-09-06"],
    ["Laba, in the next Gregorian year", 11, 2025, "2026-01-26"],
    ["a year the table lacks", 1, 2030, null],
    ["New Year's Eve of a year the table lacks", 0, 2030, null],
  ])("%s", (_, festival, lunarYear, expected) => {
    expect(festivalDate(festival, lunarYear, table)).toBe(expected);
  });
});
