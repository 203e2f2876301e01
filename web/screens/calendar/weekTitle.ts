/** The week view's heading: the week's month or months and its week number. */
import { dayKeyFromNumber, dayNumber, formatDayKey, parseDayKey, type DayKey } from "../../calendar-core/dayKey";
import type { WeekNumbering } from "../../calendar-core/displayPrefs";
import { weekdayOf } from "../../holidays/holidayDays";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { toDayKey, type CalendarDate } from "./calendarDate";
import { monthRangeTitle } from "./calendarNames";

/** The ISO 8601 week (weeks from Monday; week 1 holds the year's first Thursday). */
function isoWeek(day: DayKey): number {
  const n = dayNumber(day);
  const thursday = n - ((weekdayOf(day) + 6) % 7) + 3;
  const [year] = parseDayKey(dayKeyFromNumber(thursday));
  return Math.floor((thursday - dayNumber(formatDayKey(year, 1, 1))) / 7) + 1;
}

/** The US rule: weeks from Sunday, week 1 holds 1 January. */
function usWeek(day: DayKey): number {
  const january1 = formatDayKey(parseDayKey(day)[0], 1, 1);
  return Math.floor((dayNumber(day) - dayNumber(january1) + weekdayOf(january1)) / 7) + 1;
}

/** A day's week number by the user's choice, as the day header states it; null when hidden. */
export function weekNumberOf(day: DayKey, numbering: WeekNumbering): number | null {
  if (numbering === "iso8601") return isoWeek(day);
  if (numbering === "us") return usWeek(day);
  return null;
}

/**
 * "February – March 2025 · Week 9". A week whose days straddle two week
 * numbers (a Sunday start under ISO numbering) is named by its middle day,
 * which most of its days share.
 */
export function weekTitle(language: UiLanguage, days: readonly CalendarDate[], numbering: WeekNumbering): string {
  const months = monthRangeTitle(language, days[0]!, days[days.length - 1]!);
  const week = weekNumberOf(toDayKey(days[3]!), numbering);
  return week === null ? months : `${months} · ${translate(language, "PagingStrings.weekNumber", { week })}`;
}
