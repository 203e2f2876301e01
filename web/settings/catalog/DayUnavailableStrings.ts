import type { AreaTexts } from "./entry";

export const DayUnavailableStrings = {
  retry: {
    en: "Try again",
    ja: "再試行",
    ko: "다시 시도",
    "zh-HK": "重試",
    "zh-Hans": "重试",
    "zh-Hant": "重試",
  },
} satisfies AreaTexts;
