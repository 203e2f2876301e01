import type { AreaTexts } from "./entry";

export const PagingStrings = {
  nextMonth: {
    en: "Next month",
    ja: "翌月",
    ko: "다음 달",
    "zh-HK": "下個月",
    "zh-Hans": "下个月",
    "zh-Hant": "下個月",
  },
  nextYear: {
    en: "Next year",
    ja: "翌年",
    ko: "다음 해",
    "zh-HK": "下一年",
    "zh-Hans": "下一年",
    "zh-Hant": "下一年",
  },
  previousMonth: {
    en: "Previous month",
    ja: "前月",
    ko: "이전 달",
    "zh-HK": "上個月",
    "zh-Hans": "上个月",
    "zh-Hant": "上個月",
  },
  previousYear: {
    en: "Previous year",
    ja: "前年",
    ko: "이전 해",
    "zh-HK": "上一年",
    "zh-Hans": "上一年",
    "zh-Hant": "上一年",
  },
} satisfies AreaTexts;
