import type { AreaTexts } from "./entry";

export const CountdownStrings = {
  today: {
    en: "Today",
    ja: "今日",
    ko: "오늘",
    "zh-HK": "今日",
    "zh-Hans": "今天",
    "zh-Hant": "今天",
  },
} satisfies AreaTexts;
