/**
 * Time from pressing "›" to the next month's grid showing every day's record
 * decoded, with the pack's year files already loaded (warm cache), in the
 * journeys' browser against the stand-in service. Reports figures only;
 * nothing is asserted. Run from the repository root, after building the
 * service and its data (see tests/e2e):
 *   node tests/e2e/build-page.mjs && npx playwright test -c bench/playwright.bench.config.ts
 */
import { test } from "@playwright/test";
import { printBench } from "./benchLine";

const MONTH_CHANGES = 24;

test("month change to all of the grid's records decoded, warm cache", async ({ page }) => {
  await page.addInitScript(() =>
    localStorage.setItem("tidewell.settings.v1", JSON.stringify({ language: "zh-Hant", region: "taiwan", followSystemLanguage: false })),
  );
  await page.goto("/");
  const next = page.locator(".cal-head .nav-btn").nth(1);
  await page.locator(".detail").waitFor();
  // Warm-up: the months ahead and back again, so their year files are loaded.
  for (let i = 0; i < MONTH_CHANGES; i++) await next.click();
  await page.locator(".cal-bar .pill-btn").first().click();

  const times: number[] = [];
  for (let i = 0; i < MONTH_CHANGES; i++) {
    times.push(
      await page.evaluate(
        () =>
          new Promise<number>((resolve) => {
            const grid = document.querySelector(".grid")!;
            const title = document.querySelector(".cal-head h2")!.textContent;
            const labelled = () =>
              document.querySelector(".cal-head h2")!.textContent !== title &&
              [...document.querySelectorAll(".grid .cell:not(.out):not(:disabled) > span:not(.hol)")].every(
                (label) => label.textContent !== "",
              );
            const start = performance.now();
            const observer = new MutationObserver(() => {
              if (!labelled()) return;
              observer.disconnect();
              resolve(performance.now() - start);
            });
            observer.observe(grid.parentElement!, { subtree: true, childList: true, characterData: true });
            document.querySelectorAll<HTMLButtonElement>(".cal-head .nav-btn")[1]!.click();
          }),
      ),
    );
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)]!;
  printBench("calendar month change → grid decoded (warm)", {
    median_ms: Number(median.toFixed(1)),
    min_ms: Number(times[0]!.toFixed(1)),
    max_ms: Number(times.at(-1)!.toFixed(1)),
    changes: times.length,
  });
});
