import type { UiLanguage } from "../words/languages";
import { formatDayKey, type DayKey } from "./dayKey";
import { LunarMonthTable } from "./lunarMonthTable";
import { searchCalendar, type SearchContext, type SearchResult } from "./searchCalendar";
import { NO_SHOWN_NAMES, searchNames, searchTitle, type ShownNames } from "./searchIndex";
import type { SolarTermIndex } from "./solarTermNames";
import { LUNAR_CHINA_2019_2026 } from "./testSupport/lunarChina2019to2026";
import { pinDefaultLocale } from "./testSupport/pinDefaultLocale";

pinDefaultLocale("en-US");

// Lunar years 2024–2026; 2025 has a leap 6th month.
const lunar = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026.filter(([year]) => year >= 2024 && year <= 2026));

// Pure Brightness and Winter Solstice in any year, except that the pack gave no
// Winter Solstice for 2026.
function termDate(year: number, term: SolarTermIndex): DayKey | null {
  if (term === 6) return formatDayKey(year, 4, 5);
  if (term === 23 && year !== 2026) return formatDayKey(year, 12, 21);
  return null;
}

const context = (language: UiLanguage, more: Partial<SearchContext> = {}, shown: ShownNames = NO_SHOWN_NAMES): SearchContext => ({
  language,
  today: "2025-06-15",
  lunar,
  events: [
    { id: "E1", ...searchTitle("  2025 budget review "), start: "2025-03-03" },
    { id: "E2", ...searchTitle("Town founded 1800"), start: "2025-09-01" },
    { id: "E3", ...searchTitle("Dentist"), start: "2025-07-01" },
  ],
  reminders: [
    { id: "R1", ...searchTitle("Dragon Boat race"), next: null },
    { id: "R2", ...searchTitle("Founders' day 1800"), next: "2025-11-02" },
  ],
  names: searchNames(language, shown),
  termDate,
  dayMonthOrder: "monthFirst",
  ...more,
});

const jump = (date: DayKey): SearchResult => ({ group: "dateJump", title: date, date });
const term = (title: string, date: DayKey): SearchResult => ({ group: "solarTerm", title, date });
const festival = (title: string, date: DayKey): SearchResult => ({ group: "festival", title, date });

describe("searchCalendar", () => {
  it.each<[string, string, SearchContext, SearchResult[], number | null]>([
    ["nothing typed", "", context("en"), [], null],
    ["only blanks", " \u3000 ", context("en"), [], null],
    [
      "a year alone: its first day, and own records naming it",
      "2025",
      context("en"),
      [jump("2025-01-01"), { group: "event", title: "2025 budget review", date: "2025-03-03", eventId: "E1" }],
      null,
    ],
    ["a year with 年 and a term", "2025 年 清明", context("zh-Hant"), [jump("2025-01-01"), term("清明", "2025-04-05")], null],
    ["a term without a year: this year's and next year's", "清明", context("zh-Hant"), [term("清明", "2025-04-05"), term("清明", "2026-04-05")], null],
    ["a year the term has no date for is skipped", "冬至", context("zh-Hant"), [term("冬至", "2025-12-21")], null],
    ["a term typed in another script, titled in the UI's", "winter solstice", context("zh-Hans"), [term("冬至", "2025-12-21")], null],
    ["next year beyond 2100 is not searched", "Winter Solstice", context("en", { today: "2100-03-01" }), [term("Winter Solstice", "2100-12-21")], null],
    [
      "festivals by part of their name, festival by festival, then own records",
      "dragon",
      context("en"),
      [
        festival("Dragon Head", "2025-03-01"),
        festival("Dragon Head", "2026-03-20"),
        festival("Dragon Boat", "2025-05-31"),
        festival("Dragon Boat", "2026-06-19"),
        { group: "reminder", title: "Dragon Boat race", date: null, reminderId: "R1" },
      ],
      null,
    ],
    [
      "festivals in Traditional Chinese",
      "中",
      context("zh-Hant"),
      [festival("中元", "2025-09-06"), festival("中元", "2026-08-27"), festival("中秋", "2025-10-06"), festival("中秋", "2026-09-25")],
      null,
    ],
    ["New Year's Eve of a lunar year falls in the next Gregorian year", "2024 eve", context("en"), [jump("2024-01-01"), festival("New Year's Eve", "2025-01-28")], null],
    ["no festivals without the lunar table", "dragon", context("en", { lunar: null }), [{ group: "reminder", title: "Dragon Boat race", date: null, reminderId: "R1" }], null],
    [
      "a year before 1901: own records only",
      "1800",
      context("en"),
      [
        { group: "event", title: "Town founded 1800", date: "2025-09-01", eventId: "E2" },
        { group: "reminder", title: "Founders' day 1800", date: "2025-11-02", reminderId: "R2" },
      ],
      1800,
    ],
    ["a year after 2100", "2101 中秋", context("zh-Hant"), [], 2101],
    ["a loose date", "2024/2/29", context("en"), [jump("2024-02-29")], null],
    ["a loose date with ASCII spaces", "2025 3 1", context("en"), [jump("2025-03-01")], null],
    ["a date written with 年月日", "2025年10月1日", context("ja"), [jump("2025-10-01")], null],
    ["a date written with 년월일", "2025년 10월 1일", context("ko"), [jump("2025-10-01")], null],
    ["ideographic spaces: only the year's first day", "2025\u30003\u30001", context("en"), [jump("2025-01-01")], null],
    // Date pieces that name no day still name a year: its first day.
    ["a day its month lacks", "2025/2/31", context("en"), [jump("2025-01-01")], null],
    ["a month out of range", "2025.13.1", context("en"), [jump("2025-01-01")], null],
    ["month 13 written with signs", "2026年13月1日", context("zh-Hans"), [jump("2026-01-01")], null],
    ["a year and a month with signs", "2026年10月", context("zh-Hans"), [jump("2026-01-01")], null],
    ["a year and a month in numbers", "2026 10", context("en"), [jump("2026-01-01")], null],
    ["an English month and year", "December 2026", context("en"), [jump("2026-01-01")], null],
    ["an English date its month lacks", "Feb 30, 2026", context("en"), [jump("2026-01-01")], null],
    ["the English date field's form", "12/25/2026", context("en"), [jump("2026-12-25")], null],
    ["year last, day first where the date field writes it so", "05/01/2025", context("zh-HK", { dayMonthOrder: "dayFirst" }), [jump("2025-01-05")], null],
    ["year last with a day that cannot be a month", "25/12/2026", context("en"), [jump("2026-12-25")], null],
    ["year last, neither order a date", "13/25/2026", context("en"), [jump("2026-01-01")], null],
    ["an English month name", "Dec 25, 2026", context("en"), [jump("2026-12-25")], null],
    ["号 as the day sign", "2026年10月1号", context("zh-Hans"), [jump("2026-10-01")], null],
    ["號 as the day sign", "2026年10月1號", context("zh-Hant"), [jump("2026-10-01")], null],
    ["a Japanese date with its weekday", "2026年12月25日（金）", context("ja"), [jump("2026-12-25")], null],
    ["a Korean date with its weekday", "2026년 12월 25일 (금)", context("ko"), [jump("2026-12-25")], null],
    ["a date among other words: the year's first day", "2025/10/1 dentist", context("en"), [jump("2025-01-01")], null],
    ["a loose date in a year out of range", "19010/1/1", context("en"), [], null],
  ])("%s", (_, text, ctx, results, outOfRangeYear) => {
    expect(searchCalendar(text, ctx)).toEqual({ results, outOfRangeYear });
  });
});
