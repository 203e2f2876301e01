/** Clock times, day lengths, short dates and moon lines of the sky card and its sheets. */
import { parseDayKey, type DayKey } from "../../calendar-core/dayKey";
import { splitMinutes } from "../../astronomy/clockParts";
import type { MoonDay } from "../../astronomy/moonOfDay";
import type { SunTimes } from "../../astronomy/sunTimes";
import { systemLanguageTag, type UiLanguage } from "../../words/languages";
import type { CatalogKey } from "../../words/catalog";
import { translate } from "../../words/translate";

const pad2 = (n: number) => String(n).padStart(2, "0");

/** The answers of prefers24Hour by system language: building a formatter is too slow for every drawing. */
const dialByLanguage = new Map<string, boolean>();

/**
 * Whether the system language writes clock times on a 24-hour dial. It follows
 * the system's language, not the UI language: a user reading the app in
 * English on a British system still expects 18:46.
 */
export function prefers24Hour(): boolean {
  const tag = systemLanguageTag();
  let answer = dialByLanguage.get(tag);
  if (answer === undefined) {
    answer = readsOn24HourDial(tag);
    dialByLanguage.set(tag, answer);
  }
  return answer;
}

function readsOn24HourDial(tag: string): boolean {
  try {
    const { hourCycle } = new Intl.DateTimeFormat(tag || undefined, { hour: "numeric" }).resolvedOptions();
    return hourCycle === "h23" || hourCycle === "h24";
  } catch {
    return true;
  }
}

/** Morning and afternoon words of the 12-hour forms, written before (true) or after the time. */
const DAY_HALVES: Readonly<Record<UiLanguage, { am: string; pm: string; before: boolean }>> = {
  en: { am: "AM", pm: "PM", before: false },
  ja: { am: "午前", pm: "午後", before: true },
  ko: { am: "오전", pm: "오후", before: true },
  "zh-Hant": { am: "上午", pm: "下午", before: true },
  "zh-HK": { am: "上午", pm: "下午", before: true },
  "zh-Hans": { am: "上午", pm: "下午", before: true },
};

/** A clock text for minutes after local midnight; "—" for none; a time on the next or previous day says so. */
export function formatSunTime(language: UiLanguage, minutes: number | null): string {
  const parts = splitMinutes(minutes);
  if (parts === null) return "—";
  const { hour, minute, dayOffset } = parts;
  let clock: string;
  if (prefers24Hour()) {
    clock = `${pad2(hour)}:${pad2(minute)}`;
  } else {
    const halves = DAY_HALVES[language];
    const half = hour < 12 ? halves.am : halves.pm;
    const time = `${hour % 12 || 12}:${pad2(minute)}`;
    clock = halves.before ? `${half} ${time}` : `${time} ${half}`;
  }
  if (dayOffset === 1) return `${clock} ${translate(language, "SunTimesStrings.dayOffset.next")}`;
  if (dayOffset === -1) return `${clock} ${translate(language, "SunTimesStrings.dayOffset.prev")}`;
  return clock;
}

/** Three spaces between sunrise and sunset in English and Korean, one ideographic space elsewhere. */
export function sunLineSeparator(language: UiLanguage): string {
  return language === "en" || language === "ko" ? "   " : "\u3000";
}

export function sunriseSunsetLine(language: UiLanguage, times: SunTimes): string {
  return (
    `${translate(language, "SunTimesStrings.sunrise")} ${formatSunTime(language, times.sunrise)}` +
    sunLineSeparator(language) +
    `${translate(language, "SunTimesStrings.sunset")} ${formatSunTime(language, times.sunset)}`
  );
}

export function daylightLine(language: UiLanguage, daylightMinutes: number): string {
  const value = translate(language, "SunTimesStrings.daylightValue", {
    hours: Math.floor(daylightMinutes / 60),
    minutes: daylightMinutes % 60,
  });
  return `${translate(language, "SunTimesStrings.daylight")} ${value}`;
}

export function moonShortDate(language: UiLanguage, dayKey: DayKey): string {
  const [, m, d] = parseDayKey(dayKey);
  return translate(language, "MoonStrings.shortDate", { m, d, mm: pad2(m), dd: pad2(d) });
}

/** "Age 14.5d · 100% lit": the age with one decimal, the lit share rounded halves up. */
export function moonAgeLine(language: UiLanguage, moon: Pick<MoonDay, "age" | "illumination">): string {
  return translate(language, "MoonStrings.ageAndIllumination", {
    age: moon.age.toFixed(1),
    pct: Math.floor(moon.illumination * 100 + 0.5),
  });
}

/** A city's name; every key of the city table has one in the catalog. */
export function cityName(language: UiLanguage, key: string): string {
  return translate(language, `SunTimesStrings.cityName.${key}` as CatalogKey);
}
