/** The day finder's texts built from parts: a found day's date line and the chosen activities' names. */
import { parseDayKey, type DayKey } from "../../calendar-core/dayKey";
import { FINDER_ACTIVITIES, type FinderActivity } from "../../calendar-core/dayFinderActivities";
import { weekdayOf } from "../../holidays/holidayDays";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";

const formatters = new Map<string, Intl.DateTimeFormat>();
function formatIn(locale: string, options: Intl.DateTimeFormatOptions, day: DayKey): string {
  const key = locale + JSON.stringify(options);
  let formatter = formatters.get(key);
  if (!formatter) {
    // The day key names a calendar day: read it at UTC midnight so no zone can move it.
    formatter = new Intl.DateTimeFormat(locale, { ...options, timeZone: "UTC" });
    formatters.set(key, formatter);
  }
  const [year, month, date] = parseDayKey(day);
  const instant = new Date(Date.UTC(2000, month - 1, date));
  instant.setUTCFullYear(year);
  return formatter.format(instant);
}

/** "2025年3月1日 週六", "2025年3月1日（土）", "2025년 3월 1일 (토)", "Sat, Mar 1, 2025". */
export function fullDateLabel(language: UiLanguage, day: DayKey): string {
  const [year, month, date] = parseDayKey(day);
  switch (language) {
    case "ja":
      return `${year}年${month}月${date}日（${formatIn("ja", { weekday: "narrow" }, day)}）`;
    case "ko":
      return `${year}년 ${month}월 ${date}일 (${formatIn("ko", { weekday: "narrow" }, day)})`;
    case "en":
      return formatIn("en-US", { weekday: "short", month: "short", day: "numeric", year: "numeric" }, day);
    default:
      return `${year}年${month}月${date}日 ${translate(language, `HolidayStrings.weekday.${weekdayOf(day) as 0 | 1 | 2 | 3 | 4 | 5 | 6}`)}`;
  }
}

/** The chosen activities' labels in display order: ", " in English and Korean, "、" otherwise. */
export function activityNamesLabel(language: UiLanguage, chosen: ReadonlySet<FinderActivity>): string {
  const separator = language === "en" || language === "ko" ? ", " : "、";
  return FINDER_ACTIVITIES.filter((activity) => chosen.has(activity))
    .map((activity) => translate(language, `DayFinderStrings.activity.${activity}`))
    .join(separator);
}
