import type { AreaTexts } from "./entry";

export const JumpStrings = {
  title: {
    en: "Jump to",
    ja: "日付へ移動",
    ko: "날짜로 이동",
    "zh-HK": "跳至日期",
    "zh-Hans": "跳转到日期",
    "zh-Hant": "跳至日期",
  },
} satisfies AreaTexts;
