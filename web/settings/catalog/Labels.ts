import type { AreaTexts } from "./entry";

export const Labels = {
  advanced: { en: "Advanced almanac" },
  auspicious: {
    en: "Favourable",
    ja: "宜",
    ko: "길(宜)",
    "zh-HK": "宜",
    "zh-Hans": "宜",
    "zh-Hant": "宜",
  },
  auspiciousShort: { en: "Good" },
  clash: { en: "Clash" },
  disclaimer: {},
  grade: { en: "Today's rating" },
  hours: { en: "Twelve double-hours" },
  inauspicious: {
    en: "Unfavourable",
    ja: "忌",
    ko: "흉(忌)",
    "zh-HK": "忌",
    "zh-Hans": "忌",
    "zh-Hant": "忌",
  },
  inauspiciousShort: { en: "Bad" },
  nowShort: { en: "Now" },
  outOfRange: { en: "This month is outside the supported range (1901–2100)." },
  showAll: { en: "Show all" },
  showLess: { en: "Show less" },
  sky: { en: "Sky" },
} satisfies AreaTexts;
