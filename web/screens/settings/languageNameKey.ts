import type { UiLanguage } from "../../words/languages";

type LanguageNameKey = "zhHant" | "zhHK" | "zhHans" | "en" | "ja" | "ko";

/** The last part of a language's name key: "zh-Hant" → "zhHant", "zh-HK" → "zhHK", "en" → "en". */
export function languageNameKey(language: UiLanguage): LanguageNameKey {
  const joined = language.replace("-", "");
  return (joined.startsWith("zh") ? `zh${joined.charAt(2).toUpperCase()}${joined.slice(3)}` : joined) as LanguageNameKey;
}
