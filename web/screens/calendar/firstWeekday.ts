/** The first day of the week of the calendar grids. */
import type { AppSettings } from "../../settings/appSettings";
import { systemLanguageTag } from "../../words/languages";
import type { FirstWeekday } from "../../words/valueLists";
import type { Weekday } from "./monthGrid";

interface WeekInfo {
  readonly firstDay?: number;
}

/** The locale's week facts; engines offer them as a method or, before that, as a getter. */
function weekInfoOf(tag: string): WeekInfo | undefined {
  const locale = new Intl.Locale(tag) as Intl.Locale & { getWeekInfo?: () => WeekInfo; weekInfo?: WeekInfo };
  return typeof locale.getWeekInfo === "function" ? locale.getWeekInfo() : locale.weekInfo;
}

/**
 * The first weekday the locale of `tag` states, 0 = Sunday (the locale's 7);
 * Sunday when it states none or the query fails.
 */
export function localeFirstWeekday(tag: string): Weekday {
  try {
    const firstDay = weekInfoOf(tag)?.firstDay;
    return Number.isInteger(firstDay) ? (((firstDay as number) % 7) as Weekday) : 0;
  } catch {
    return 0;
  }
}

/** The settings' choice as a weekday; "system" reads the system language, or the UI language when it states none. */
export function firstWeekdayFor(setting: FirstWeekday, systemLanguage: string, uiLanguage: string): Weekday {
  if (setting === "monday") return 1;
  if (setting === "sunday") return 0;
  return localeFirstWeekday(systemLanguage || uiLanguage);
}

/** The first weekday the calendar's grids use under these settings. */
export function calendarFirstWeekday(settings: Pick<AppSettings, "firstWeekday" | "language">): Weekday {
  return firstWeekdayFor(settings.firstWeekday, systemLanguageTag(), settings.language);
}
