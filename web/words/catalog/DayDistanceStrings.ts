import type { AreaTexts } from "./entry";

export const DayDistanceStrings = {
  future: {
    en: "In {k} days",
    ja: "あと{k}日",
    ko: "{k}일 남음",
    "zh-HK": "距今還有 {k} 天",
    "zh-Hans": "距今还有 {k} 天",
    "zh-Hant": "距今還有 {k} 天",
  },
  past: {
    en: "{k} days ago",
    ja: "{k}日前",
    ko: "{k}일 지남",
    "zh-HK": "已過去 {k} 天",
    "zh-Hans": "已过去 {k} 天",
    "zh-Hant": "已過去 {k} 天",
  },
} satisfies AreaTexts;
