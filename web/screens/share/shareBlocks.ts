/**
 * The slices an image is stacked from. Each block measures and wraps its text
 * once, when it is built; drawing reuses the lines.
 */
import qrcode from "qrcode-generator";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { SITE_ORIGIN } from "../links/sitePages";
import {
  SHARE_CANVAS_WIDTH,
  SHARE_INK_COLOR,
  SHARE_MARGIN,
  SHARE_MUTED_COLOR,
  SHARE_PAPER_COLOR,
  SHARE_PIXEL_RATIO,
  SHARE_QR_SIZE,
  SHARE_RULE_COLOR,
  SHARE_TEXT_WIDTH,
  shareFont,
} from "./shareStyle";
import { wrapTextLines, type TextMeasure } from "./wrapTextLines";

/** What building a block needs of a canvas: a font to set and text to measure. */
export interface MeasureContext extends TextMeasure {
  font: string;
}

/** What drawing needs of a canvas context. */
export type DrawContext = Pick<
  CanvasRenderingContext2D,
  "font" | "fillStyle" | "textBaseline" | "fillText" | "fillRect" | "beginPath" | "roundRect" | "fill"
>;

/** One horizontal slice of an image: its height and how to paint it with its top at y. */
export interface ShareBlock {
  readonly h: number;
  draw(ctx: DrawContext, y: number): void;
}

export interface ShareChip {
  readonly text: string;
  readonly solid: boolean;
  readonly color: string;
}

/**
 * The baseline of a text whose em box has its top at `top`. Text is drawn
 * centred on its em box because the "top" baseline sits at a different height
 * in each web engine (WebKit puts CJK faces several pixels lower), the middle
 * does not.
 */
export const emMiddle = (top: number, size: number) => top + size / 2;

/** Line height of a text size: 41 for 30, 30 for 22, 27 for 20, 23 for 17, 18 for 13. */
export const lineHeightOf = (size: number) => Math.round(size * 1.35);

function measureWith(ctx: MeasureContext, font: string, text: string): number {
  ctx.font = font;
  return ctx.measureText(text).width;
}

export interface TextBlockOptions {
  readonly font: string;
  readonly color: string;
  readonly size: number;
  /** Space below the last line. */
  readonly gap?: number;
  readonly x?: number;
  readonly width?: number;
}

/** A wrapped text; its lines are drawn with their tops one line height apart. */
export function textBlock(ctx: MeasureContext, text: string, options: TextBlockOptions): ShareBlock & { lines: readonly string[] } {
  const { font, color, size, gap = 4, x = SHARE_MARGIN, width = SHARE_TEXT_WIDTH } = options;
  ctx.font = font;
  const lines = wrapTextLines(ctx, text, width);
  const lineHeight = lineHeightOf(size);
  return {
    h: lines.length * lineHeight + gap,
    lines,
    draw(draw, y) {
      draw.font = font;
      draw.fillStyle = color;
      draw.textBaseline = "middle";
      // A single word wider than the column is narrowed rather than drawn past the margin.
      lines.forEach((line, i) => draw.fillText(line, x, emMiddle(y + i * lineHeight, size), width));
    },
  };
}

/** A block of fixed height that paints nothing: space between blocks. */
export function spaceBlock(h: number): ShareBlock {
  return { h, draw() {} };
}

/** A hairline across the text column, 7 below the block's top. */
export function dividerBlock(): ShareBlock {
  return {
    h: 15,
    draw(ctx, y) {
      ctx.fillStyle = SHARE_RULE_COLOR;
      ctx.fillRect(SHARE_MARGIN, y + 7, SHARE_TEXT_WIDTH, 1);
    },
  };
}

const CHIP_PADDING = 8;
const CHIP_SPACING = 8;

interface PlacedChip {
  readonly chip: ShareChip;
  readonly x: number;
  readonly top: number;
  readonly width: number;
  readonly lines: readonly string[];
}

/**
 * Chips side by side, in rows of size + 12: a chip that does not fit the rest
 * of its row starts the next row, and a chip wider than the whole column wraps
 * its own text, so a long holiday name is never cut off.
 */
export function chipRowBlock(ctx: MeasureContext, language: UiLanguage, chips: readonly ShareChip[], size: number): ShareBlock {
  const font = shareFont(language, size, "600");
  const lineHeight = lineHeightOf(size);
  const right = SHARE_MARGIN + SHARE_TEXT_WIDTH;
  const placed: PlacedChip[] = [];
  let x = SHARE_MARGIN;
  let top = 0;
  let rowHeight = size + 12;
  for (const chip of chips) {
    const textWidth = measureWith(ctx, font, chip.text);
    let width = textWidth + 2 * CHIP_PADDING;
    let lines = [chip.text];
    if (width > SHARE_TEXT_WIDTH) {
      lines = wrapTextLines(ctx, chip.text, SHARE_TEXT_WIDTH - 2 * CHIP_PADDING);
      width = Math.min(SHARE_TEXT_WIDTH, Math.max(...lines.map((line) => ctx.measureText(line).width)) + 2 * CHIP_PADDING);
    }
    if (x > SHARE_MARGIN && x + width > right) {
      top += rowHeight;
      x = SHARE_MARGIN;
      rowHeight = size + 12;
    }
    rowHeight = Math.max(rowHeight, (lines.length - 1) * lineHeight + size + 12);
    placed.push({ chip, x, top, width, lines });
    x += width + CHIP_SPACING;
  }
  return {
    h: chips.length === 0 ? size + 12 : top + rowHeight,
    draw(draw, y) {
      draw.font = font;
      draw.textBaseline = "middle";
      for (const { chip, x: left, top: rowTop, width, lines } of placed) {
        const chipTop = y + rowTop;
        if (chip.solid) {
          const height = (lines.length - 1) * lineHeight + size + 6;
          draw.fillStyle = chip.color;
          draw.beginPath();
          draw.roundRect(left, chipTop, width, height, (size + 6) / 2);
          draw.fill();
        }
        draw.fillStyle = chip.solid ? SHARE_PAPER_COLOR : chip.color;
        lines.forEach((line, i) => draw.fillText(line, left + CHIP_PADDING, emMiddle(chipTop + 3 + i * lineHeight, size)));
      }
    },
  };
}

/** Snaps a length to whole canvas pixels (thirds of a logical pixel). */
export const snapToPixel = (v: number) => Math.round(v * SHARE_PIXEL_RATIO) / SHARE_PIXEL_RATIO;
/** Rounds a length up to whole canvas pixels, so neighbouring modules leave no seam. */
export const ceilToPixel = (v: number) => Math.ceil(v * SHARE_PIXEL_RATIO) / SHARE_PIXEL_RATIO;

/** The address the footer's code leads to: the web site's page for the language. */
export const shareSiteUrl = (language: UiLanguage) => `${SITE_ORIGIN}/${language}/`;

export const QR_FOOTER_HEIGHT = 12 + SHARE_QR_SIZE + 4;
/** Where the code's square starts: the right edge of the text column. */
export const QR_LEFT = SHARE_CANVAS_WIDTH - SHARE_MARGIN - SHARE_QR_SIZE;
/** Footer texts end this far before the code. */
const FOOTER_TEXT_WIDTH = QR_LEFT - SHARE_MARGIN - 8;

/** The code's dark modules as rectangles in logical pixels, for a square whose top is `top`. */
export function qrModules(language: UiLanguage, top: number): { x: number; y: number; side: number }[] {
  const qr = qrcode(0, "M");
  qr.addData(shareSiteUrl(language));
  qr.make();
  const n = qr.getModuleCount();
  const s = SHARE_QR_SIZE / (n + 4);
  const side = ceilToPixel(s);
  const modules: { x: number; y: number; side: number }[] = [];
  for (let r = 0; r < n; r++) {
    for (let c = 0; c < n; c++) {
      if (qr.isDark(r, c)) modules.push({ x: snapToPixel(QR_LEFT + (c + 2) * s), y: snapToPixel(top + (r + 2) * s), side });
    }
  }
  return modules;
}

/** The footer: a rule, the brand, the site and a scan hint beside a code that leads to the site. */
export function qrFooterBlock(language: UiLanguage): ShareBlock {
  // Computed once per image, relative to the square's top.
  const modules = qrModules(language, 0);
  const texts = [
    { text: translate(language, "ShareStrings.brand"), size: 12, font: shareFont(language, 12, "600"), color: SHARE_INK_COLOR, dy: 0 },
    { text: translate(language, "ShareStrings.siteCaption"), size: 12, font: shareFont(language, 12), color: SHARE_MUTED_COLOR, dy: 18 },
    { text: translate(language, "ShareStrings.scanToVisit"), size: 11, font: shareFont(language, 11), color: SHARE_MUTED_COLOR, dy: 36 },
  ];
  return {
    h: QR_FOOTER_HEIGHT,
    draw(ctx, y) {
      ctx.fillStyle = SHARE_RULE_COLOR;
      ctx.fillRect(SHARE_MARGIN, y, SHARE_TEXT_WIDTH, 1);
      const t = y + 12;
      ctx.textBaseline = "middle";
      for (const { text, size, font, color, dy } of texts) {
        ctx.font = font;
        ctx.fillStyle = color;
        // A longer translation is narrowed rather than run under the code.
        ctx.fillText(text, SHARE_MARGIN, emMiddle(t + dy, size), FOOTER_TEXT_WIDTH);
      }
      ctx.fillStyle = "#fff";
      ctx.fillRect(QR_LEFT, t, SHARE_QR_SIZE, SHARE_QR_SIZE);
      ctx.fillStyle = "#000";
      for (const m of modules) ctx.fillRect(m.x, snapToPixel(t + m.y), m.side, m.side);
    },
  };
}
