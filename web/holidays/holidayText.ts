/** The words of a holiday or make-up working day: its line, its calendar badge and its source. */
import type { DayKey } from "../calendar-core/dayKey";
import type { UiLanguage } from "../words/languages";
import { translate } from "../words/translate";
import { weekdayOf } from "./holidayDays";
import type { HolidayMark } from "./holidayIndex";
import { pickLocalizedName, pickSourceTitle } from "./holidayNames";
import type { ReadHolidaySource } from "./holidaySourceReader";

/** 0 = Sunday … 6 = Saturday, as `weekdayOf` gives it. */
type Weekday = 0 | 1 | 2 | 3 | 4 | 5 | 6;

/** Hong Kong and Taiwan each call their holidays by their own name in Traditional Chinese. */
const TRADITIONAL_PREFIXES: Readonly<Partial<Record<string, string>>> = {
  HK: "公眾假期：",
  TW: "國定假日：",
};

/** Japanese holiday names that already say "holiday" ("国民の休日", "振替休日") take no prefix. */
const JAPANESE_HOLIDAY_SUFFIX = "休日";

export function holidayBadge(language: UiLanguage, kind: HolidayMark["kind"]): string {
  return translate(language, kind === "off" ? "HolidayStrings.badgeOff" : "HolidayStrings.badgeWork");
}

/** The text put before a holiday's name. */
export function holidayPrefix(language: UiLanguage, mark: HolidayMark): string {
  if (language === "zh-Hant" || language === "zh-HK") {
    const prefix = TRADITIONAL_PREFIXES[mark.region];
    if (prefix !== undefined) return prefix;
  }
  const japaneseName = () => pickLocalizedName(mark.name, "ja", "JP");
  if (language === "ja" && mark.region === "JP" && japaneseName().endsWith(JAPANESE_HOLIDAY_SUFFIX)) return "";
  return translate(language, "HolidayStrings.prefix");
}

/** The line of a marked day; `day` is the day the mark belongs to. */
export function holidayLine(language: UiLanguage, mark: HolidayMark, day: DayKey): string {
  const name = pickLocalizedName(mark.name, language, mark.region);
  const forName = mark.forName && pickLocalizedName(mark.forName, language, mark.region);
  if (mark.kind === "work") {
    const wd = translate(language, `HolidayStrings.weekday.${weekdayOf(day) as Weekday}`);
    return forName
      ? translate(language, "HolidayStrings.workFor", { wd, f: forName })
      : translate(language, "HolidayStrings.work", { wd });
  }
  if (mark.dayIndex !== undefined && mark.dayCount !== undefined) {
    return translate(language, "HolidayStrings.dayOf", { name, i: mark.dayIndex, n: mark.dayCount });
  }
  if (mark.substitute && forName) return translate(language, "HolidayStrings.substituteFor", { f: forName });
  if (mark.key === "substitute_holiday") return name;
  return holidayPrefix(language, mark) + name;
}

/** The source line under a holiday, or null when the source has no title to show. */
export function holidaySourceLine(language: UiLanguage, source: ReadHolidaySource): string | null {
  const title = pickSourceTitle(source, language);
  if (title === "") return null;
  return source.published_on
    ? translate(language, "HolidayStrings.source", { title, date: source.published_on })
    : translate(language, "HolidayStrings.sourceNoDate", { title });
}
