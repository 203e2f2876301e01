/** Greedy line filling for canvas text that breaks between words, CJK characters or at ideographic spaces. */

/** What wrapping needs of a canvas context: the width of a text in its current font. */
export interface TextMeasure {
  measureText(text: string): { readonly width: number };
}

const IDEOGRAPHIC_SPACE = "\u3000";
// JavaScript's \s includes the ideographic space, so no line begins or ends with one.
const PIECE = /\s+|[\u3000-\u9FFF\uF900-\uFAFF\uFF00-\uFFEF]|[^\s\u3000-\u9FFF\uF900-\uFAFF\uFF00-\uFFEF]+/g;
const trimEnd = (text: string) => text.replace(/\s+$/, "");
const trimStart = (text: string) => text.replace(/^\s+/, "");

/**
 * A text joined by ideographic spaces breaks only at those spaces (a list of
 * activities keeps each activity whole); any other text breaks between CJK
 * characters and between words.
 */
function pieces(text: string): string[] {
  if (text.includes(IDEOGRAPHIC_SPACE)) return text.split(/(\u3000)/).filter((piece) => piece !== "");
  return text.match(PIECE) ?? [];
}

/** The lines of a text at a maximum width; a piece wider than the width stands alone, unbroken. */
export function wrapTextLines(ctx: TextMeasure, text: string, maxWidth: number): string[] {
  const lines: string[] = [];
  let line = "";
  for (const piece of pieces(text)) {
    if (line.trim() === "") {
      line = trimStart(piece);
    } else if (ctx.measureText(trimEnd(line + piece)).width <= maxWidth) {
      line += piece;
    } else {
      lines.push(trimEnd(line));
      line = trimStart(piece);
    }
  }
  if (line.trim() !== "") lines.push(trimEnd(line));
  return lines;
}
