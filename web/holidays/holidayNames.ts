/**
 * Picks one text out of a name map for the UI language, falling back to the
 * languages a region writes its own names in. An empty entry never wins over
 * a real one, so a partly filled map still yields a name when it has any.
 */
import type { UiLanguage } from "../words/languages";
import type { LocalizedNames } from "./holidayDataset";
import { regionLanguages } from "./holidayRegionNames";
import type { ReadHolidaySource } from "./holidaySourceReader";

function entry(map: LocalizedNames, language: string): string {
  const text = Object.hasOwn(map, language) ? (map as Record<string, unknown>)[language] : undefined;
  return typeof text === "string" ? text : "";
}

/** The first non-empty of the map's values in code-unit order, or "". */
function firstValueInTextOrder(map: LocalizedNames): string {
  const values = Object.values(map).filter((text): text is string => typeof text === "string" && text !== "");
  return values.sort()[0] ?? "";
}

/** A holiday's (or any data name map's) text for the UI language and region. */
export function pickLocalizedName(map: LocalizedNames, language: UiLanguage, code: string): string {
  const candidates = [language, ...(language === "zh-HK" ? ["zh-Hant"] : []), ...regionLanguages(code)];
  for (const candidate of candidates) {
    const text = entry(map, candidate);
    if (text !== "") return text;
  }
  return firstValueInTextOrder(map);
}

/** A source's title for the UI language, English before any other language. */
export function pickSourceTitle(source: ReadHolidaySource, language: UiLanguage): string {
  const title = source.title ?? {};
  for (const candidate of [language, ...(language === "zh-HK" ? ["zh-Hant"] : []), "en"]) {
    const text = entry(title, candidate);
    if (text !== "") return text;
  }
  return firstValueInTextOrder(title);
}
