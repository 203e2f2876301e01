/**
 * SEAM — holidays part 2 (texts, region names, festivals) is not on main yet.
 * These stand-ins keep the calendar and the day page working meanwhile; once
 * it lands, this file becomes re-exports of web/holidays/ and then goes away.
 */
import type { DayKey } from "../calendar-core/dayKey";
import type { HolidayMark } from "../holidays/holidayIndex";
import type { ReadHolidaySource } from "../holidays/holidaySourceReader";
import type { HolidayRegion } from "../holidays/holidayRegions";
import type { UiLanguage } from "../settings/languages";
import { translate } from "../settings/translate";
import type { OverseasCountry } from "../settings/valueLists";

export function holidayBadge(language: UiLanguage, kind: HolidayMark["kind"]): string {
  return translate(language, kind === "off" ? "HolidayStrings.badgeOff" : "HolidayStrings.badgeWork");
}

function pickName(names: HolidayMark["name"], language: UiLanguage): string {
  const own = language === "zh-HK" ? names["zh-Hant"] : names[language];
  return own || names.en || Object.values(names).find(Boolean) || "";
}

export function holidayLine(language: UiLanguage, mark: HolidayMark, _day: DayKey): string {
  return pickName(mark.name, language);
}

export function holidaySourceLine(_language: UiLanguage, _source: ReadHolidaySource): string | null {
  return null;
}

export function regionName(_language: UiLanguage, code: HolidayRegion): string {
  return code;
}

const REGION_CODES: Readonly<Record<string, HolidayRegion>> = {
  mainland: "CN", hongKong: "HK", taiwan: "TW", japan: "JP", korea: "KR", singapore: "SG", macau: "MO", malaysia: "MY",
};

export function holidayRegionFor(region: string, overseasCountry?: OverseasCountry): HolidayRegion | undefined {
  if (region === "overseas") return overseasCountry ?? "US";
  return Object.hasOwn(REGION_CODES, region) ? REGION_CODES[region] : undefined;
}

export interface RegionalFestival {
  readonly id: string;
}
export type FestivalLunarDay = { readonly month: number; readonly day: number; readonly isLeap: boolean; readonly monthLength?: number };

export function regionalFestivalsOn(_key: DayKey, _lunar?: FestivalLunarDay): RegionalFestival[] {
  return [];
}
export const regionalFestivalName = (festival: RegionalFestival, _language: UiLanguage): string => festival.id;
export const regionalFestivalGroup = (festival: RegionalFestival, _language: UiLanguage): string => festival.id;
