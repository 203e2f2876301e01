import type { Page } from "@playwright/test";
import { MARCH_1_2025, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";

test.use({ now: MARCH_1_2025 });

/** The WCAG contrast ratio of each element's rendered text colour against its rendered background. */
function contrastOf(page: Page, selector: string): Promise<number[]> {
  return page.locator(selector).evaluateAll((elements) => {
    const channels = (colour: string) => (colour.match(/[\d.]+/g) ?? []).slice(0, 3).map(Number);
    const luminance = (colour: string) => {
      const [r, g, b] = channels(colour).map((value) => {
        const c = value / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r! + 0.7152 * g! + 0.0722 * b!;
    };
    return elements.map((element) => {
      const style = getComputedStyle(element);
      const [a, b] = [luminance(style.color), luminance(style.backgroundColor)].sort((x, y) => y - x);
      return (a! + 0.05) / (b! + 0.05);
    });
  });
}

for (const appearance of ["light", "dark"] as const) {
  test.describe(`${appearance} appearance`, () => {
    test.use({
      storedSettings: settingsFor("en", "taiwan", { appearance }),
      colorScheme: appearance === "dark" ? "light" : "dark",
    });

    test("the favourable and unfavourable badges read at 4.5:1 or better in every theme", async ({ page }) => {
      await page.goto("/");
      // 2 March 2025 has both lists (1 March says nothing is favourable).
      await page.locator(".grid .cell:not(.out)").nth(1).click();
      await page.getByRole("tab", { name: "Week" }).click();
      await expect(page.locator(".detail .badge.auspicious")).toBeVisible();
      for (const theme of ["system", "inkwash", "almanac", "nightflight"]) {
        await page.evaluate((value) => window.tidewellTest!.updateSettings({ theme: value as never }), theme);
        const ratios = await contrastOf(page, ".detail .badge, .wk-yi .badge");
        expect(ratios.length, theme).toBeGreaterThanOrEqual(3);
        for (const ratio of ratios) expect(ratio, theme).toBeGreaterThanOrEqual(4.5);
      }
    });
  });
}

test.describe("double-hour cells at the largest text size in English", () => {
  test.use({ storedSettings: settingsFor("en", "taiwan", { textSize: "extraLarge" }) });

  for (const width of [380, 1100]) {
    test(`keep each time range on one line and line up by row in a ${width}px window`, async ({ page }) => {
      await page.setViewportSize({ width, height: 760 });
      await page.goto("/");
      await expect(page.locator(".hours > li")).toHaveCount(12);
      const cells = await page.locator(".hours > li").evaluateAll((items) =>
        items.map((item) => {
          const box = item.getBoundingClientRect();
          const words = [...item.querySelectorAll(".hour-word")].map((word) => {
            const rect = word.getBoundingClientRect();
            return { text: word.textContent, lines: word.getClientRects().length, inside: rect.left >= box.left && rect.right <= box.right };
          });
          return { top: Math.round(box.top), height: Math.round(box.height), wordTop: Math.round(item.querySelector("small")!.getBoundingClientRect().top), words };
        }),
      );
      const ranges = cells.flatMap((cell) => cell.words).filter((word) => /^\d\d–\d\d$/.test(word.text ?? ""));
      expect(ranges).toHaveLength(12);
      for (const word of cells.flatMap((cell) => cell.words)) expect(word, word.text ?? "").toMatchObject({ lines: 1, inside: true });
      // Cells that share a row share their height and the line of their short word (to a pixel of rounding).
      const spread = (values: number[]) => Math.max(...values) - Math.min(...values);
      for (const cell of cells) {
        const row = cells.filter((other) => other.top === cell.top);
        expect(spread(row.map((other) => other.height))).toBeLessThanOrEqual(1);
        expect(spread(row.map((other) => other.wordTop))).toBeLessThanOrEqual(1);
        expect([2, 3, 4, 6]).toContain(row.length);
      }
    });
  }
});

test.describe("the least window at the largest text size", () => {
  /** Controls and list items that reach past the box that holds them. */
  const outside = (page: Page, selector: string) =>
    page.locator(selector).evaluateAll((elements) =>
      elements
        .filter((element) => {
          const [box, holder] = [element.getBoundingClientRect(), element.closest(".row, .card")!.getBoundingClientRect()];
          return box.left < holder.left - 0.5 || box.right > holder.right + 0.5;
        })
        .map((element) => element.textContent || element.parentElement!.textContent),
    );
  const sideways = (page: Page) => page.locator(".content").evaluate((content) => content.scrollWidth - content.clientWidth);

  for (const [language, region] of [["en", "overseas"], ["ja", "japan"], ["zh-HK", "hongKong"]] as const) {
    test.describe(language, () => {
      test.use({ storedSettings: settingsFor(language, region, { textSize: "extraLarge" }) });

      test("the favourable and unfavourable items and each setting's choice stay inside their boxes", async ({ page }) => {
        await page.setViewportSize({ width: 380, height: 600 });
        await page.goto("/");
        // 2 March 2025 has both lists.
        await page.locator(".grid .cell:not(.out)").nth(1).click();
        await expect(page.locator(".yiji-col .terms > li").first()).toBeAttached();
        expect(await outside(page, ".yiji-col .terms > li")).toEqual([]);

        await page.locator(".tabbar .tab").last().click();
        await expect(page.locator(".settings")).toBeVisible();
        expect(await outside(page, ".row > select, .row > input")).toEqual([]);
        expect(await sideways(page)).toBe(0);
      });
    });
  }
});
