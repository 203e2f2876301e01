/**
 * The start-up script's cost in the journeys' browser: its size, the time
 * the page spends running script (Chromium's ScriptDuration: compiling,
 * evaluating and every later handler) up to a labelled grid, first paint and
 * the labelled grid, each from a fresh profile. A second signal beside
 * bench/start_bench.py, which times the real host. Reports figures only.
 *   node tests/e2e/build-page.mjs && npx playwright test -c bench/playwright.bench.config.ts startScript
 */
import { test } from "@playwright/test";
import { printBench } from "./benchLine";

const RUNS = 9;

const spread = (name: string, values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return {
    [`min_${name}`]: Number(sorted[0]!.toFixed(1)),
    [`median_${name}`]: Number(sorted[Math.floor(sorted.length / 2)]!.toFixed(1)),
    [`max_${name}`]: Number(sorted.at(-1)!.toFixed(1)),
  };
};

test("start-up script: size and script time to a labelled grid", async ({ browser, baseURL }) => {
  const runs: { script: number; paint: number; labelled: number; bytes: number }[] = [];
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.newContext({ baseURL, viewport: { width: 1100, height: 760 } });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    await page.goto("/");
    await page.waitForFunction(
      () =>
        [...document.querySelectorAll(".grid .cell:not(.out) > span:not(.hol)")].some(
          (label) => label.textContent!.trim() !== "",
        ),
      null,
      { polling: 10 },
    );
    const labelled = await page.evaluate(() => performance.now());
    const { metrics } = await cdp.send("Performance.getMetrics");
    const scriptSeconds = metrics.find((metric) => metric.name === "ScriptDuration")?.value ?? 0;
    const { paint, bytes } = await page.evaluate(() => ({
      paint: performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? 0,
      bytes: (performance.getEntriesByType("resource") as PerformanceResourceTiming[])
        .filter((entry) => /\/assets\/index-[^/]*\.js$/.test(entry.name))
        .reduce((sum, entry) => sum + entry.decodedBodySize, 0),
    }));
    runs.push({ script: scriptSeconds * 1000, paint, labelled, bytes });
    await context.close();
  }
  printBench("start-up script in Chromium (fresh profile)", {
    script_bytes: runs[0]!.bytes,
    ...spread("script_ms", runs.map((run) => run.script)),
    ...spread("first_paint_ms", runs.map((run) => run.paint)),
    ...spread("labelled_grid_ms", runs.map((run) => run.labelled)),
    runs: RUNS,
  });
});
