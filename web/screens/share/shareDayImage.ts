/** The two share images: the day page's almanac slip and the day finder's found day. */
import type { DayKey } from "../../calendar-core/dayKey";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { renderBlocksToPng, fontsReady } from "./renderBlocksToPng";
import { savePngFile } from "./savePngFile";
import {
  chipRowBlock,
  dividerBlock,
  emMiddle,
  qrFooterBlock,
  spaceBlock,
  textBlock,
  type MeasureContext,
  type ShareBlock,
  type ShareChip,
} from "./shareBlocks";
import {
  SHARE_INK_COLOR,
  SHARE_MARGIN,
  SHARE_MUTED_COLOR,
  SHARE_PAPER_COLOR,
  SHARE_TEXT_WIDTH,
  shareAccentColor,
  shareFont,
} from "./shareStyle";

export interface ShareDayContent {
  /** The month and day in the UI language ("3月1日"). */
  readonly title: string;
  /** The day's header line. */
  readonly subtitle: string;
  readonly lunar: string | null;
  readonly term: string | null;
  /** At most the first six activities of each list. */
  readonly yi: readonly string[];
  readonly ji: readonly string[];
  readonly date: DayKey;
}

export interface FoundDayShareContent {
  /** The chosen activities' names, joined. */
  readonly names: string;
  readonly date: DayKey;
  /** The date written out with its weekday. */
  readonly fullDate: string;
  readonly lunar: string | null;
  /** The day's rating text. */
  readonly tier: string;
  readonly holiday: string | null;
  /** "In 3 days"; null for today. */
  readonly distance: string | null;
}

const ITEM_X = 54;
const ITEM_WIDTH = 282;
/** The least space between a section's label and its items. */
const LABEL_SPACING = 8;
const IDEOGRAPHIC_SPACE = "\u3000";

/** English and Korean activities are phrases, one to a line; elsewhere they run on, parted by ideographic spaces. */
const onePerLine = (language: UiLanguage) => language === "en" || language === "ko";

/**
 * A labelled list: the label at the left and the items beside it, as tall as
 * the taller of the two plus 10. A label too wide for the space before the
 * items ("Favourable", "길(宜)") goes on a line of its own above them instead
 * of running under them.
 */
function sectionBlock(ctx: MeasureContext, language: UiLanguage, label: string, items: readonly string[], accent: string): ShareBlock {
  const labelFont = shareFont(language, 17, "600");
  const labelBlock = textBlock(ctx, label, { font: labelFont, color: accent, size: 17, gap: 0 });
  ctx.font = labelFont;
  const stacked = ctx.measureText(label).width + LABEL_SPACING > ITEM_X - SHARE_MARGIN;
  const itemStyle = stacked
    ? { font: shareFont(language, 17), color: SHARE_INK_COLOR, size: 17, gap: 3 }
    : { font: shareFont(language, 17), color: SHARE_INK_COLOR, size: 17, gap: 3, x: ITEM_X, width: ITEM_WIDTH };
  const texts = items.length === 0 ? ["—"] : onePerLine(language) ? items : [items.join(IDEOGRAPHIC_SPACE)];
  const itemBlocks = texts.map((text) => textBlock(ctx, text, itemStyle));
  const itemsHeight = itemBlocks.reduce((sum, block) => sum + block.h, 0);
  const itemsTop = stacked ? labelBlock.h + LABEL_SPACING / 2 : 0;
  return {
    h: Math.max(labelBlock.h, itemsTop + itemsHeight) + 10,
    draw(draw, y) {
      labelBlock.draw(draw, y);
      let top = y + itemsTop;
      for (const block of itemBlocks) {
        block.draw(draw, top);
        top += block.h;
      }
    },
  };
}

/**
 * The lunar date; with a solar term, the term follows in an accent pill. When
 * the two do not fit the column side by side (English texts are long), the
 * pill goes to a row of its own below the lunar text.
 */
function lunarBlock(ctx: MeasureContext, language: UiLanguage, lunar: string, term: string | null, accent: string): ShareBlock {
  const lunarFont = shareFont(language, 20, "600");
  const lunarText = textBlock(ctx, lunar, { font: lunarFont, color: accent, size: 20, gap: 0 });
  if (term === null) return { h: lunarText.h + 8, draw: (draw, y) => lunarText.draw(draw, y) };
  const termFont = shareFont(language, 16, "600");
  ctx.font = lunarFont;
  const lunarWidth = ctx.measureText(lunar).width;
  ctx.font = termFont;
  const pillWidth = Math.min(ctx.measureText(term).width + 16, SHARE_TEXT_WIDTH);
  const beside = lunarText.lines.length === 1 && lunarWidth + 8 + pillWidth <= SHARE_TEXT_WIDTH;
  const pillX = beside ? SHARE_MARGIN + lunarWidth + 8 : SHARE_MARGIN;
  const pillTop = beside ? 0 : lunarText.h;
  return {
    h: pillTop + 34,
    draw(draw, y) {
      if (beside) {
        draw.font = lunarFont;
        draw.fillStyle = accent;
        draw.textBaseline = "middle";
        draw.fillText(lunar, SHARE_MARGIN, emMiddle(y, 20));
      } else {
        lunarText.draw(draw, y);
      }
      draw.fillStyle = accent;
      draw.beginPath();
      draw.roundRect(pillX, y + pillTop + 2, pillWidth, 22, 11);
      draw.fill();
      draw.font = termFont;
      draw.fillStyle = SHARE_PAPER_COLOR;
      draw.fillText(term, pillX + 8, emMiddle(y + pillTop + 5, 16), pillWidth - 16);
    },
  };
}

/** The day image's blocks, top to bottom. */
export function dayImageBlocks(ctx: MeasureContext, language: UiLanguage, content: ShareDayContent, accent: string): ShareBlock[] {
  return [
    textBlock(ctx, content.title, { font: shareFont(language, 30, "bold", "serif"), color: SHARE_INK_COLOR, size: 30, gap: 2 }),
    textBlock(ctx, content.subtitle, { font: shareFont(language, 13), color: SHARE_MUTED_COLOR, size: 13, gap: 12 }),
    ...(content.lunar === null ? [] : [lunarBlock(ctx, language, content.lunar, content.term, accent)]),
    dividerBlock(),
    sectionBlock(ctx, language, translate(language, "Labels.auspicious"), content.yi, accent),
    sectionBlock(ctx, language, translate(language, "Labels.inauspicious"), content.ji, accent),
    spaceBlock(8),
    qrFooterBlock(language),
  ];
}

/** The found-day image's blocks, top to bottom. */
export function foundDayImageBlocks(
  ctx: MeasureContext,
  language: UiLanguage,
  content: FoundDayShareContent,
  accent: string,
): ShareBlock[] {
  const chips: ShareChip[] = [
    { text: content.tier, solid: true, color: accent },
    ...(content.holiday === null ? [] : [{ text: content.holiday, solid: false, color: accent }]),
    ...(content.distance === null ? [] : [{ text: content.distance, solid: false, color: SHARE_MUTED_COLOR }]),
  ];
  const heading = `${translate(language, "DayFinderStrings.title")} · ${content.names}`;
  return [
    textBlock(ctx, heading, { font: shareFont(language, 17, "600"), color: accent, size: 17, gap: 12 }),
    textBlock(ctx, content.fullDate, { font: shareFont(language, 22, "bold"), color: SHARE_INK_COLOR, size: 22, gap: 6 }),
    ...(content.lunar === null
      ? []
      : [textBlock(ctx, content.lunar, { font: shareFont(language, 17), color: SHARE_INK_COLOR, size: 17, gap: 6 })]),
    chipRowBlock(ctx, language, chips, 15),
    textBlock(ctx, translate(language, "DayFinderStrings.shareReference"), {
      font: shareFont(language, 13),
      color: SHARE_MUTED_COLOR,
      size: 13,
      gap: 14,
    }),
    qrFooterBlock(language),
  ];
}

/** A canvas context that only measures. */
function scratchContext(): MeasureContext {
  const ctx = document.createElement("canvas").getContext("2d");
  if (!ctx) throw new Error("png");
  return ctx;
}

/** The heights of a day image's blocks as this page lays them out (its fonts, its accent). */
export function dayImageLayout(language: UiLanguage, content: ShareDayContent): number[] {
  return dayImageBlocks(scratchContext(), language, content, shareAccentColor()).map((block) => block.h);
}

/** The heights of a found-day image's blocks as this page lays them out. */
export function foundDayImageLayout(language: UiLanguage, content: FoundDayShareContent): number[] {
  return foundDayImageBlocks(scratchContext(), language, content, shareAccentColor()).map((block) => block.h);
}

async function shareImage(build: (ctx: MeasureContext, accent: string) => ShareBlock[], fileName: string): Promise<string | null> {
  // Measuring before the fonts are in would wrap with a fallback face's widths.
  await fontsReady();
  const blocks = build(scratchContext(), shareAccentColor());
  return savePngFile(await renderBlocksToPng(blocks), fileName);
}

/** Draws the day image and saves it: the file's name, or null when the user cancelled. */
export function shareDayImage(language: UiLanguage, content: ShareDayContent): Promise<string | null> {
  return shareImage((ctx, accent) => dayImageBlocks(ctx, language, content, accent), `Tidewell-${content.title}.png`);
}

/** Draws the found-day image and saves it: the file's name, or null when the user cancelled. */
export function shareFoundDayImage(language: UiLanguage, content: FoundDayShareContent): Promise<string | null> {
  const fileName = `Tidewell-${translate(language, "DayFinderStrings.title")}-${content.date}.png`;
  return shareImage((ctx, accent) => foundDayImageBlocks(ctx, language, content, accent), fileName);
}

