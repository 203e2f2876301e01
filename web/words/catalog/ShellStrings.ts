import type { AreaTexts } from "./entry";

export const ShellStrings = {
  screenFailed: {
    en: "This screen could not be shown.",
    ja: "この画面を表示できませんでした。",
    ko: "이 화면을 표시할 수 없습니다.",
    "zh-HK": "未能顯示此畫面。",
    "zh-Hans": "无法显示此页面。",
    "zh-Hant": "無法顯示此畫面。",
  },
} satisfies AreaTexts;
