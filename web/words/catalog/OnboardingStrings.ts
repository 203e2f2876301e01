import type { AreaTexts } from "./entry";

export const OnboardingStrings = {
  back: {
    en: "Back",
    ja: "戻る",
    ko: "뒤로",
    "zh-HK": "返回",
    "zh-Hans": "返回",
    "zh-Hant": "返回",
  },
} satisfies AreaTexts;
