/**
 * Every way the program writes a day reads back to that day when typed into
 * search, in every UI language.
 */
import type { DayKey } from "../../calendar-core/dayKey";
import { searchCalendar, type SearchContext } from "../../calendar-core/searchCalendar";
import { NO_SHOWN_NAMES, searchNames } from "../../calendar-core/searchIndex";
import { pinDefaultLocale } from "../../calendar-core/testSupport/pinDefaultLocale";
import { dayMonthOrderOf } from "../../calendar-core/writtenDate";
import { formatDateWithWeekday } from "../../schedule/formatDateWithWeekday";
import { supportedLanguages, type UiLanguage } from "../../words/languages";
import { fromDayKey } from "../calendar/calendarDate";
import { fullDateName } from "../calendar/calendarNames";
import { fullDateLabel } from "../finder/finderLabels";

pinDefaultLocale("en-US");

/**
 * What the engine's date field shows, in the web view's locale: two-digit
 * month and day and the whole year in the locale's order (12/25/2026,
 * 2026/12/25, 2026. 12. 25., 25/12/2026), as WebKitGTK draws it.
 */
const dateFieldText = (locale: string, day: DayKey) =>
  new Intl.DateTimeFormat(locale, { year: "numeric", month: "2-digit", day: "2-digit", timeZone: "UTC" }).format(new Date(`${day}T00:00:00Z`));

const WRITERS: readonly [string, (language: UiLanguage, day: DayKey) => string][] = [
  ["the lists' date with weekday", formatDateWithWeekday],
  ["a found day's title", fullDateLabel],
  ["the day's full name", (language, day) => fullDateName(language, fromDayKey(day))],
  ["the date field (system language as the UI's)", dateFieldText],
];

// Days of one and two digits, a leap day, the first and last supported days,
// and a day whose month and day could trade places.
const DAYS: readonly DayKey[] = ["2026-12-25", "2026-10-01", "2024-02-29", "1901-01-01", "2100-12-31", "2025-01-05", "2025-11-09"];

const context = (language: UiLanguage): SearchContext => ({
  language,
  today: "2026-06-15",
  lunar: null,
  events: [],
  reminders: [],
  names: searchNames(language, NO_SHOWN_NAMES),
  termDate: () => null,
  dayMonthOrder: dayMonthOrderOf(language),
});

describe("a day the program wrote, typed into search", () => {
  it.each(supportedLanguages)("opens that day (%s)", (language) => {
    const ctx = context(language);
    for (const [writer, write] of WRITERS) {
      for (const day of DAYS) {
        const text = write(language, day);
        const jumps = searchCalendar(text, ctx).results.filter((result) => result.group === "dateJump");
        expect(jumps.map((result) => result.date), `${writer}: ${text}`).toEqual([day]);
      }
    }
  });

  it.each<[string, string, DayKey]>([
    ["en-US", "12/25/2026", "2026-12-25"],
    ["en-GB", "05/01/2025", "2025-01-05"],
    ["zh-HK", "25/12/2026", "2026-12-25"],
    ["ja", "2026/12/25", "2026-12-25"],
    ["ko", "2026. 12. 25.", "2026-12-25"],
  ])("reads a date field written year last in the order of the web view's locale (%s)", (locale, text, day) => {
    expect(dateFieldText(locale, day)).toBe(text);
    const jumps = searchCalendar(text, { ...context("en"), dayMonthOrder: dayMonthOrderOf(locale) }).results;
    expect(jumps).toEqual([{ group: "dateJump", title: day, date: day }]);
  });
});
