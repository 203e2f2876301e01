import type { AreaTexts } from "./entry";

export const FeedbackComposer = {
  "fieldLabel.engineRange": { en: "Engine year range" },
  "fieldLabel.language": { en: "Language" },
  "fieldLabel.region": { en: "Region" },
  "fieldLabel.timeZone": { en: "Time zone" },
  "fieldLabel.version": { en: "Version" },
  "fieldLabel.viewedDate": { en: "Date viewed" },
  subject: {
    en: "Tidewell date error report",
    ja: "Tidewell 日付の誤りの報告",
    ko: "Tidewell 날짜 오류 신고",
    "zh-HK": "Tidewell 日期錯誤回報",
    "zh-Hans": "Tidewell 日期错误回报",
    "zh-Hant": "Tidewell 日期錯誤回報",
  },
} satisfies AreaTexts;
