import { isOneOf, type RegionKey } from "./valueLists";

/** The UI languages, in the order of the language menu. */
export const supportedLanguages = ["zh-Hant", "zh-HK", "zh-Hans", "en", "ja", "ko"] as const;

export type UiLanguage = (typeof supportedLanguages)[number];

export const isUiLanguage = (value: unknown): value is UiLanguage => isOneOf(supportedLanguages, value);

/** The system's language tag as the web view reports it ("" outside a browser). */
export const systemLanguageTag = (): string => (typeof navigator === "undefined" ? "" : navigator.language);

/** The UI language for a system language tag (zh-Hant-HK and zh-Hans-MO give "zh-HK"). */
export function resolveLanguage(tag: string): UiLanguage {
  const t = tag.toLowerCase();
  if (t.startsWith("zh")) {
    if (t.includes("hk") || t.includes("mo")) return "zh-HK";
    if (t.includes("hant") || t.includes("tw")) return "zh-Hant";
    return "zh-Hans";
  }
  if (t.startsWith("ja")) return "ja";
  if (t.startsWith("ko")) return "ko";
  return "en";
}

const DEFAULT_REGIONS: Readonly<Record<UiLanguage, RegionKey>> = {
  "zh-Hant": "taiwan",
  "zh-HK": "hongKong",
  "zh-Hans": "mainland",
  ja: "japan",
  ko: "korea",
  en: "overseas",
};

/** The region that goes with a UI language; nothing for any other value. */
export function defaultRegionForLanguage(language: string): RegionKey | undefined {
  return isUiLanguage(language) ? DEFAULT_REGIONS[language] : undefined;
}
