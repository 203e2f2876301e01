/**
 * "Find days" over a one-year span, from the press to the count of days found,
 * in the journeys' browser against the stand-in service: cold (a new profile
 * and page; the calendar shown first has fetched this year's and next year's
 * files, as at every start) and warm (the same page again). Reports figures
 * only; nothing is asserted.
 *   node tests/e2e/build-page.mjs && npx playwright test -c bench/playwright.bench.config.ts dayFinder
 */
import { test, type Browser, type Page } from "@playwright/test";
import { SETTINGS_KEY } from "../web/settings/appSettings";
import { fixPageClock, printTimes, timedInPage } from "./browserTiming";

const COLD_ROUNDS = 5;
const WARM_ROUNDS = 10;
const FIND = `document.querySelector(".pick-go").click()`;
const FOUND = `document.querySelector(".pick-found") !== null && document.querySelector(".pick-progress") === null`;

async function openFinder(browser: Browser): Promise<Page> {
  const page = await (await browser.newContext()).newPage();
  await fixPageClock(page, "2025-03-01T10:00:00+08:00");
  await page.addInitScript(
    ([key, value]) => localStorage.setItem(key, value),
    [SETTINGS_KEY, JSON.stringify({ language: "en", region: "taiwan", followSystemLanguage: false })] as const,
  );
  await page.goto("/");
  await page.locator(".cal").waitFor();
  await page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name: "Pick a Day" }).click();
  await page.locator(".pick-item", { hasText: "Wedding" }).click();
  await page.getByRole("radio", { name: "1 year" }).click();
  return page;
}

test("Find days over one year, cold and warm", async ({ browser }) => {
  test.setTimeout(300_000);
  const cold: number[] = [];
  let page: Page | undefined;
  for (let round = 0; round < COLD_ROUNDS; round++) {
    await page?.context().close();
    page = await openFinder(browser);
    cold.push(await timedInPage(page, FIND, FOUND));
  }
  // The last cold page again: its year files are in memory now.
  const warm: number[] = [];
  for (let round = 0; round < WARM_ROUNDS; round++) {
    // A span change drops the results, so the next press finds anew.
    await page!.getByRole("radio", { name: "6 months" }).click();
    await page!.getByRole("radio", { name: "1 year" }).click();
    warm.push(await timedInPage(page!, FIND, FOUND));
  }
  await page!.context().close();
  printTimes("day finder: Find days over 1 year → count shown (cold)", cold);
  printTimes("day finder: Find days over 1 year → count shown (warm)", warm);
});
