import type { AreaTexts } from "./entry";

export const InfoStrings = {
  responseTime: {
    en: "Write to {email}. We reply within 5 working days.",
    ja: "{email} までご連絡ください。5営業日以内に返信します。",
    ko: "{email}(으)로 보내 주세요. 영업일 기준 5일 이내에 답변드립니다.",
    "zh-HK": "請電郵至 {email}，我們會在 5 個工作天內回覆。",
    "zh-Hans": "请发邮件至 {email}，我们会在 5 个工作日内回复。",
    "zh-Hant": "請寫信至 {email}，我們會在 5 個工作天內回覆。",
  },
} satisfies AreaTexts;
