import type { AreaTexts } from "./entry";

export const MoonStrings = {
  ageAndIllumination: { en: "Age {age}d · {pct}% lit" },
  forecastTitle: { en: "Coming days" },
  "phaseName.firstQuarter": { en: "First quarter" },
  "phaseName.fullMoon": { en: "Full moon" },
  "phaseName.lastQuarter": { en: "Last quarter" },
  "phaseName.newMoon": { en: "New moon" },
  "shapeName.firstQuarter": { en: "First quarter" },
  "shapeName.fullMoon": { en: "Full moon" },
  "shapeName.lastQuarter": { en: "Last quarter" },
  "shapeName.newMoon": { en: "New moon" },
  "shapeName.waningCrescent": { en: "Waning crescent" },
  "shapeName.waningGibbous": { en: "Waning gibbous" },
  "shapeName.waxingCrescent": { en: "Waxing crescent" },
  "shapeName.waxingGibbous": { en: "Waxing gibbous" },
  shortDate: {
    en: "{mm}-{dd}",
    ja: "{m}月{d}日",
    ko: "{m}월 {d}일",
    "zh-HK": "{m} 月 {d} 日",
    "zh-Hans": "{m} 月 {d} 日",
    "zh-Hant": "{m} 月 {d} 日",
  },
  title: { en: "Moon phases" },
} satisfies AreaTexts;
