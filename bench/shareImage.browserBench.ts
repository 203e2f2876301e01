/**
 * Time to draw a day's share image and encode it as PNG (1080 pixels wide), in
 * the journeys' browser with a stand-in bridge whose save dialog answers at
 * once, so the figure is the layout, the drawing and the encoding. Nothing is
 * asserted. Run from the repository root, after building the service and its
 * data (see tests/e2e):
 *   node tests/e2e/build-page.mjs && npx playwright test -c bench/playwright.bench.config.ts shareImageBench
 */
import { test } from "@playwright/test";
import { printBench } from "./benchLine";
import { BRIDGE_GLOBAL } from "../web/desktop/hostBridge";
import type { ShareDayContent } from "../web/screens/share/shareDayImage";

const IMAGES = 20;

const content: ShareDayContent = {
  title: "4月4日",
  subtitle: "星期五 · 第14週",
  lunar: "農曆三月初七",
  term: "清明",
  yi: ["祭祀", "安葬", "掃舍", "祈福", "求嗣", "開光"],
  ji: ["嫁娶", "修造", "豎柱上樑", "搬移", "出行", "開市"],
  date: "2025-04-04",
};

test("day image: layout, draw and PNG encoding", async ({ page }) => {
  await page.addInitScript((name) => {
    Object.assign(window, { [name]: { invoke: async (command: string) => (command === "plugin:dialog|save" ? "/tmp/day.png" : null) } });
  }, BRIDGE_GLOBAL);
  await page.goto("/");
  await page.locator(".detail").waitFor();
  const times = await page.evaluate(
    async ({ content, images }) => {
      const share = window.tidewellTest!.share;
      await share.shareDayImage("zh-Hant", content); // warm-up: fonts, canvas
      const out: number[] = [];
      for (let i = 0; i < images; i++) {
        const start = performance.now();
        const saved = await share.shareDayImage("zh-Hant", content);
        // A save that did not happen is no figure.
        if (saved === null) throw new Error("FAILED day share image: the image was not saved");
        out.push(performance.now() - start);
      }
      return out;
    },
    { content, images: IMAGES },
  );
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)]!;
  printBench("day share image, layout + draw + PNG (1080 wide)", {
    median_ms: Number(median.toFixed(1)),
    min_ms: Number(times[0]!.toFixed(1)),
    max_ms: Number(times.at(-1)!.toFixed(1)),
    images: times.length,
  });
});
