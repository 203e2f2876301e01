/** The UI languages, in the order of the language menu. */
export const supportedLanguages = ["zh-Hant", "zh-HK", "zh-Hans", "en", "ja", "ko"] as const;

export type UiLanguage = (typeof supportedLanguages)[number];

export function isUiLanguage(value: unknown): value is UiLanguage {
  return (supportedLanguages as readonly unknown[]).includes(value);
}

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
