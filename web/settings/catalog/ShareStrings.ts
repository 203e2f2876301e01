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
  share: { en: "Share this day" },
  // The web site's host name (alone in en and ko, then " · 潮井" in Chinese and Japanese);
  // written once that address is settled.
  siteCaption: {},
} satisfies AreaTexts;
