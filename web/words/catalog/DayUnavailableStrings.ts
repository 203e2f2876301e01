import type { AreaTexts } from "./entry";

export const DayUnavailableStrings = {
  noData: {
    en: "The almanac data could not be downloaded. Please check your internet connection; it will be tried again automatically.",
    ja: "暦のデータをダウンロードできませんでした。インターネット接続を確認してください。自動的に再試行します。",
    ko: "달력 데이터를 내려받지 못했습니다. 인터넷 연결을 확인해 주세요. 자동으로 다시 시도합니다.",
    "zh-HK": "未能下載黃曆資料，請檢查網絡連線。稍後會自動重試。",
    "zh-Hans": "无法下载黄历数据，请检查网络连接。稍后会自动重试。",
    "zh-Hant": "無法下載黃曆資料，請檢查網路連線。稍後會自動重試。",
  },
  retry: {
    en: "Try again",
    ja: "再試行",
    ko: "다시 시도",
    "zh-HK": "重試",
    "zh-Hans": "重试",
    "zh-Hant": "重試",
  },
} satisfies AreaTexts;
