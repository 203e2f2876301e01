/**
 * Time from pressing "›" to the paint that shows the next month's grid with
 * every day's record decoded, with the pack's year files already loaded (warm
 * cache), in the journeys' browser against the stand-in service. Reports
 * figures only; nothing is asserted. Run from the repository root, after
 * building the service and its data (see tests/e2e):
 *   node tests/e2e/build-page.mjs && npx playwright test -c bench/playwright.bench.config.ts
 */
import { test } from "@playwright/test";
import { printTimes, timedInPage } from "./browserTiming";

const MONTH_CHANGES = 24;
const NEXT_MONTH = `window.__title = document.querySelector(".cal-head h2").textContent;
  document.querySelectorAll(".cal-head .nav-btn")[1].click();`;
const GRID_DECODED = `document.querySelector(".cal-head h2").textContent !== window.__title &&
  [...document.querySelectorAll(".grid .cell:not(.out):not(:disabled) > span:not(.hol)")].every((label) => label.textContent !== "")`;

test("month change to all of the grid's records decoded, warm cache", async ({ page }) => {
  test.setTimeout(300_000);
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
  for (let i = 0; i < MONTH_CHANGES; i++) times.push(await timedInPage(page, NEXT_MONTH, GRID_DECODED));
  printTimes("calendar month change → grid decoded and painted (warm)", times);
});
