import type { AreaTexts } from "./entry";

export const SolarTermAlerts = {
  body: {
    en: "{name} begins today",
    ja: "今日は{name}です",
    ko: "오늘은 {name}입니다",
    "zh-HK": "今日是{name}",
    "zh-Hans": "今天是{name}",
    "zh-Hant": "今天是{name}",
  },
  title: {
    en: "Solar term · {name}",
    ja: "節気・{name}",
    ko: "절기 · {name}",
    "zh-HK": "節氣 · {name}",
    "zh-Hans": "节气 · {name}",
    "zh-Hant": "節氣 · {name}",
  },
} satisfies AreaTexts;
