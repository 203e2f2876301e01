/**
 * The narrowest usual window with the largest text size, in every UI
 * language: every text of the account sheet, the month grid and the tab bar
 * stays whole (nothing cut off, no ellipsis, nothing past an edge) and no
 * two texts overlap.
 */
import type { Locator, Page } from "@playwright/test";
import { translate } from "../../web/words/translate";
import type { UiLanguage } from "../../web/words/languages";
import { jumpTo, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";

/**
 * What is wrong with the texts inside `root`, one line per fault: a text cut
 * by its own box or by a box around it that hides overflow (an ellipsis
 * included), a text past the window's edge, two texts drawn over each other.
 */
function textFaults(root: Locator): Promise<string[]> {
  return root.evaluate((top) => {
    const faults: string[] = [];
    const drawn: { owner: Element; text: string; rect: DOMRect }[] = [];
    const clips = (style: CSSStyleDeclaration, axis: "x" | "y") => {
      const overflow = axis === "x" ? style.overflowX : style.overflowY;
      // A box that scrolls vertically shows the rest when scrolled; sideways it should never need to.
      return axis === "x" ? overflow !== "visible" : overflow === "hidden" || overflow === "clip";
    };
    // The root's content box: what holds text past it runs into the margins
    // (and, with another engine's wider glyphs, past the edge).
    const topStyle = getComputedStyle(top);
    const topBox = top.getBoundingClientRect();
    const scale = topBox.width / Number.parseFloat(topStyle.width);
    const inner = { left: topBox.left + Number.parseFloat(topStyle.paddingLeft) * scale, right: topBox.right - Number.parseFloat(topStyle.paddingRight) * scale };
    const walker = document.createTreeWalker(top, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent!.trim();
      const owner = node.parentElement!;
      if (!text || !owner.checkVisibility({ opacityProperty: false, visibilityProperty: true })) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      const rects = [...range.getClientRects()].filter((rect) => rect.width > 0 && rect.height > 0);
      const style = getComputedStyle(owner);
      const own = owner.getBoundingClientRect();
      if (own.left < inner.left - 1 || own.right > inner.right + 1) faults.push(`past the margin: ${text}`);
      // Measured on the glyphs: an ellipsis shows at the first fraction of a pixel too many.
      const slack = style.textOverflow === "ellipsis" ? 0.01 : 1;
      if (clips(style, "x") && rects.some((rect) => rect.left < own.left - slack || rect.right > own.right + slack)) {
        faults.push(`cut${style.textOverflow === "ellipsis" ? " with an ellipsis" : ""}: ${text}`);
        continue;
      }
      for (let box: Element | null = owner.parentElement; box && box !== document.body; box = box.parentElement) {
        const boxStyle = getComputedStyle(box);
        const edges = box.getBoundingClientRect();
        for (const rect of rects) {
          if (clips(boxStyle, "x") && (rect.left < edges.left - 1 || rect.right > edges.right + 1)) faults.push(`cut sideways by ${box.className || box.tagName}: ${text}`);
          if (clips(boxStyle, "y") && (rect.top < edges.top - 1 || rect.bottom > edges.bottom + 1)) faults.push(`cut by ${box.className || box.tagName}: ${text}`);
        }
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
    return [...new Set(faults)];
  });
}

/** The rendered height of the tab bar's first label line, in window pixels. */
const tabLabelLineHeight = (page: Page) =>
  page.locator(".tabbar .tab-label").first().evaluate((label) => {
    const range = document.createRange();
    range.selectNodeContents(label);
    return range.getClientRects()[0]!.height;
  });

const LANGUAGES: [UiLanguage, string][] = [
  ["en", "overseas"],
  ["ja", "japan"],
  ["ko", "korea"],
  ["zh-HK", "hongKong"],
  ["zh-Hans", "mainland"],
  ["zh-Hant", "taiwan"],
];

for (const [language, region] of LANGUAGES) {
  test.describe(`${language} at 400px with the largest text size`, () => {
    test.use({ storedSettings: settingsFor(language, region, { textSize: "extraLarge" }), viewport: { width: 400, height: 760 } });

    test("the month grid, the tab bar and every tab of the account sheet show each text whole and apart", async ({ page }) => {
      await page.goto("/");
      const firstLabel = page.locator(".grid .cell:not(.out) > span:not(.hol)").first();
      // March (festivals and solar terms among the labels), then December (lunar months 10 and 11).
      for (const day of ["2026-03-15", "2026-12-15"]) {
        await jumpTo(page, day);
        await expect(page.locator(".grid .cell.sel > strong")).toHaveText(String(Number(day.slice(8))));
        await expect(firstLabel).not.toBeEmpty();
        expect.soft(await textFaults(page.locator(".grid")), `month grid of ${day.slice(0, 7)}`).toEqual([]);
        await page.locator(".grid").screenshot({ path: test.info().outputPath(`grid-${day.slice(0, 7)}.png`) });
      }
      expect.soft(await textFaults(page.locator(".tabbar")), "tab bar").toEqual([]);
      // The labels grow with the text size (11px at the standard size: lines of about 13px).
      expect.soft(await tabLabelLineHeight(page)).toBeGreaterThanOrEqual(20);

      const tabs = page.getByRole("navigation", { name: "tabs" }).getByRole("button");
      await tabs.last().click();
      await page.locator(".page .group").getByRole("button", { name: translate(language, "AccountStrings.modeLogin") }).click();
      const sheet = page.getByRole("dialog");
      await expect(sheet).toBeVisible();
      const sheetTabs = sheet.getByRole("tab");
      await expect(sheetTabs).toHaveCount(3);
      for (let i = 0; i < 3; i += 1) {
        await sheetTabs.nth(i).click();
        await expect(sheetTabs.nth(i)).toHaveAttribute("aria-selected", "true");
        expect.soft(await textFaults(sheet), `account sheet, tab ${i + 1}`).toEqual([]);
      }
      await page.screenshot({ path: test.info().outputPath("account-sheet.png") });
    });
  });
}
