/**
 * What is wrong with the texts inside a part of the page, one line per fault,
 * for the journeys at the larger text sizes:
 * - a text cut by its own box or by a box around it that hides overflow,
 *   unless an ellipsis ends it and its first word (at least four characters
 *   of Han or kana) still shows;
 * - a text past the part's inner edges or the window's;
 * - two texts drawn over each other;
 * - a word broken inside itself: a Latin, Hangul or number run over two lines
 *   ("Sum|mer", "3.1|0", Korean between syllables in a Korean page), or a short value stood
 *   one or two characters a line ("關/閉", "同/步/副/本");
 * - a select whose chosen value does not fit it.
 */
import type { Locator } from "@playwright/test";

/**
 * `shortEllipsis`: texts that may end in an ellipsis after one character, the
 * month grid's labels, for which that is the fallback of a word wider than
 * the cell.
 */
export function textFaults(root: Locator, shortEllipsis = ".grid .cell > span"): Promise<string[]> {
  return root.evaluate((top, shortEllipsis) => {
    const faults: string[] = [];
    const drawn: { owner: Element; text: string; rect: DOMRect }[] = [];
    const clips = (style: CSSStyleDeclaration, axis: "x" | "y") => {
      const overflow = axis === "x" ? style.overflowX : style.overflowY;
      // A box that scrolls vertically shows the rest when scrolled; sideways it should never need to.
      return axis === "x" ? overflow !== "visible" : overflow === "hidden" || overflow === "clip";
    };
    const lang = document.documentElement.lang;
    const words = new Intl.Segmenter(lang, { granularity: "word" });
    const graphemes = new Intl.Segmenter(lang, { granularity: "grapheme" });
    // Han and kana may break between any two characters; other words may not.
    // Korean keeps its words whole in a Korean page; elsewhere the page's own
    // rules for the language apply.
    const breaksAnywhere = lang === "ko" ? /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}]/u : /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Hangul}]/u;
    const range = document.createRange();
    const rectsOf = (node: Text, start: number, end: number) => {
      range.setStart(node, start);
      range.setEnd(node, end);
      return [...range.getClientRects()].filter((rect) => rect.width > 0 && rect.height > 0);
    };
    /** The number of lines a run of rects stands on. */
    const lineCount = (rects: DOMRect[]) => {
      const tops: number[] = [];
      for (const rect of rects) if (!tops.some((t) => Math.abs(t - rect.top) < rect.height / 2)) tops.push(rect.top);
      return tops.length;
    };

    // The root's content box: what holds text past it runs into the margins
    // (and, with another engine's wider glyphs, past the edge).
    const topStyle = getComputedStyle(top);
    const topBox = top.getBoundingClientRect();
    const scale = topBox.width / Number.parseFloat(topStyle.width);
    const inner = { left: topBox.left + Number.parseFloat(topStyle.paddingLeft) * scale, right: topBox.right - Number.parseFloat(topStyle.paddingRight) * scale };
    const walker = document.createTreeWalker(top, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
      const text = node.data.trim();
      const owner = node.parentElement!;
      if (!text || owner.closest("select, option, .vh") || !owner.checkVisibility({ opacityProperty: false, visibilityProperty: true })) continue;
      const rects = rectsOf(node, 0, node.data.length);
      if (rects.length === 0) continue;
      const style = getComputedStyle(owner);
      const own = owner.getBoundingClientRect();
      if (own.left < inner.left - 1 || own.right > inner.right + 1) faults.push(`past the margin: ${text}`);

      // Words whole.
      for (const { segment, index, isWordLike } of words.segment(node.data)) {
        if (!isWordLike || breaksAnywhere.test(segment) || [...graphemes.segment(segment)].length < 2) continue;
        if (lineCount(rectsOf(node, index, index + segment.length)) > 1) faults.push(`word split: ${segment} in ${text}`);
      }
      const characters = [...graphemes.segment(text)].length;
      const lines = lineCount(rects);
      if (lines > 1 && characters / lines < 2 && !/\s/.test(text)) faults.push(`squeezed to ${lines} lines: ${text}`);

      // Cut: tolerated only as an ellipsis that leaves the first word readable.
      const slack = style.textOverflow === "ellipsis" ? 0.01 : 1;
      if (clips(style, "x") && rects.some((rect) => rect.left < own.left - slack || rect.right > own.right + slack)) {
        if (style.textOverflow !== "ellipsis") {
          faults.push(`cut: ${text}`);
          continue;
        }
        const first = [...words.segment(node.data)].find((word) => word.isWordLike);
        const leading = (count: number) => [...graphemes.segment(node.data.slice(first?.index ?? 0))].slice(0, count).map((g) => g.segment).join("");
        let wanted = first ? first.segment : text;
        if (owner.matches(shortEllipsis)) wanted = leading(1);
        else if (breaksAnywhere.test(wanted) || [...graphemes.segment(wanted)].length < 4) wanted = leading(4);
        const start = node.data.indexOf(wanted);
        const need = rectsOf(node, start, start + wanted.length);
        const fontPx = Number.parseFloat(style.fontSize) * scale;
        // The ellipsis takes about a character's width of what is left.
        if (need.some((rect) => rect.right > own.right - fontPx * 0.8 + 0.5)) faults.push(`cut to an unreadable part: ${text}`);
        continue;
      }
      for (let box: Element | null = owner.parentElement; box && box !== document.body; box = box.parentElement) {
        const boxStyle = getComputedStyle(box);
        const edges = box.getBoundingClientRect();
        for (const rect of rects) {
          if (clips(boxStyle, "x") && (rect.left < edges.left - 1 || rect.right > edges.right + 1)) faults.push(`cut sideways by ${box.className || box.tagName}: ${text}`);
          if (clips(boxStyle, "y") && (rect.top < edges.top - 1 || rect.bottom > edges.bottom + 1)) faults.push(`cut by ${box.className || box.tagName}: ${text}`);
        }
        // A sheet's backdrop stands on the window, clipped by nothing around it.
        if (boxStyle.position === "fixed") break;
      }
      for (const rect of rects) {
        if (rect.left < -1 || rect.right > innerWidth + 1) faults.push(`past the window's edge: ${text}`);
        drawn.push({ owner, text, rect });
      }
    }
    for (const [i, a] of drawn.entries())
      for (const b of drawn.slice(i + 1)) {
        if (a.owner === b.owner) continue;
        const across = Math.min(a.rect.right, b.rect.right) - Math.max(a.rect.left, b.rect.left);
        const down = Math.min(a.rect.bottom, b.rect.bottom) - Math.max(a.rect.top, b.rect.top);
        if (across > 1 && down > 1) faults.push(`overlap: ${a.text} / ${b.text}`);
      }

    // A select draws its chosen value itself, clipped at its inner edges.
    for (const select of top.querySelectorAll("select")) {
      if (!select.checkVisibility()) continue;
      const chosen = select.selectedOptions[0]?.text ?? "";
      const style = getComputedStyle(select);
      const probe = document.createElement("span");
      probe.textContent = chosen;
      probe.style.cssText = `position:absolute;visibility:hidden;white-space:pre;font:${style.font};letter-spacing:${style.letterSpacing}`;
      select.parentElement!.appendChild(probe);
      const needed = probe.getBoundingClientRect().width;
      probe.remove();
      const box = select.getBoundingClientRect();
      const selectScale = box.width / Number.parseFloat(style.width);
      const room = box.width - (Number.parseFloat(style.paddingLeft) + Number.parseFloat(style.paddingRight) + Number.parseFloat(style.borderLeftWidth) + Number.parseFloat(style.borderRightWidth)) * selectScale;
      if (needed > room + 0.5) faults.push(`select cut: ${chosen}`);
      if (box.left < inner.left - 1 || box.right > inner.right + 1) faults.push(`select past the margin: ${chosen}`);
    }
    return [...new Set(faults)];
  }, shortEllipsis);
}
