/** Sizes, colours and fonts of the share images (lengths in logical pixels). */
import type { UiLanguage } from "../../words/languages";

export const SHARE_CANVAS_WIDTH = 360;
/** Left and right margin, and the space above the first and below the last block. */
export const SHARE_MARGIN = 24;
/** Canvas pixels per logical pixel: every image is 1080 pixels wide. */
export const SHARE_PIXEL_RATIO = 3;
export const SHARE_QR_SIZE = 72;
/** The width of the text column. */
export const SHARE_TEXT_WIDTH = SHARE_CANVAS_WIDTH - 2 * SHARE_MARGIN;

export const SHARE_PAPER_COLOR = "rgb(252,250,245)";
export const SHARE_INK_COLOR = "rgb(33,31,28)";
export const SHARE_MUTED_COLOR = "rgb(102,97,92)";
export const SHARE_RULE_COLOR = "rgba(102,97,92,0.25)";
/** The accent when the page names none. */
export const SHARE_FALLBACK_ACCENT = "#9E2B25";

/** Faces of other desktops, kept after this platform's own so an image looks alike wherever it is made. */
export const SHARE_SANS_FONTS = [
  "-apple-system",
  "Segoe UI",
  "Microsoft YaHei UI",
  "Microsoft JhengHei UI",
  "Yu Gothic UI",
  "Malgun Gothic",
  "sans-serif",
] as const;
export const SHARE_SERIF_FONTS = ["Songti SC", "SimSun", "MS Mincho", "serif"] as const;

/**
 * The Noto CJK face whose Han glyphs are the ones the UI language's readers
 * expect (the same character differs between TC, HK, SC, JP and KR).
 */
const CJK_FACE: Readonly<Record<UiLanguage, string>> = {
  "zh-Hant": "TC",
  "zh-HK": "HK",
  "zh-Hans": "SC",
  en: "TC",
  ja: "JP",
  ko: "KR",
};

export type ShareFontStyle = "sans" | "serif";

/** A canvas font list: the language's Noto face first, then the other desktops' faces. */
export function shareFontFamily(language: UiLanguage, style: ShareFontStyle): string {
  const noto = `Noto ${style === "sans" ? "Sans" : "Serif"} CJK ${CJK_FACE[language]}`;
  const rest = style === "sans" ? SHARE_SANS_FONTS : SHARE_SERIF_FONTS;
  return [noto, ...rest].map((family) => (family.endsWith("serif") ? family : `"${family}"`)).join(", ");
}

/** Canvas font notation: "600 17px <sans list>". */
export function shareFont(language: UiLanguage, size: number, weight: "" | "600" | "bold" = "", style: ShareFontStyle = "sans"): string {
  return `${weight ? weight + " " : ""}${size}px ${shareFontFamily(language, style)}`;
}

/**
 * The accent of the current theme and region in the light appearance: the
 * image's paper is always light, so a dark appearance's pale accent would be
 * unreadable on it. The style sheet keeps that value beside each light accent.
 */
export function shareAccentColor(): string {
  const value = getComputedStyle(document.documentElement).getPropertyValue("--share-accent").trim();
  return value || SHARE_FALLBACK_ACCENT;
}
