import type { AreaTexts } from "./entry";

export const ShareStrings = {
  brand: {
    en: "Tidewell",
    ja: "潮井 Tidewell",
    ko: "Tidewell",
    "zh-HK": "潮井 Tidewell",
    "zh-Hans": "潮井 Tidewell",
    "zh-Hant": "潮井 Tidewell",
  },
  scanToVisit: {
    en: "Scan to visit the website",
    ja: "QRコードで公式サイトへ",
    ko: "QR 코드로 공식 사이트 방문",
    "zh-HK": "掃碼前往官網",
    "zh-Hans": "扫码访问官网",
    "zh-Hant": "掃碼前往官網",
  },
  share: {
    en: "Share this day",
    ja: "この日を共有",
    ko: "이날 공유하기",
    "zh-HK": "分享這一天",
    "zh-Hans": "分享这一天",
    "zh-Hant": "分享這一天",
  },
  siteCaption: {
    en: "tidewell.app",
    ja: "tidewell.app · 潮井",
    ko: "tidewell.app",
    "zh-HK": "tidewell.app · 潮井",
    "zh-Hans": "tidewell.app · 潮井",
    "zh-Hant": "tidewell.app · 潮井",
  },
} satisfies AreaTexts;
