/**
 * The search sheet with scheduleBenchData's 5,000 events and 2,000 reminders
 * in storage, in the journeys' browser against the stand-in service: time from
 * a keystroke in the search field to the next paint showing the rows for the
 * new text. Reports figures only; nothing is asserted.
 *   node tests/e2e/build-page.mjs && npx playwright test -c bench/playwright.bench.config.ts searchSheet
 */
import { test } from "@playwright/test";
import { printTimes, timedInPage, typeOne } from "./browserTiming";
import { openWithBenchRecords } from "./benchPage";

const ROUNDS = 5;
// Typed one character at a time: many rows at first, fewer with each keystroke.
const TEXTS = ["event 12", "reminder 7", "spring"];

test("search sheet keystroke to rows with 5,000 events and 2,000 reminders", async ({ page }) => {
  test.setTimeout(300_000);
  await openWithBenchRecords(page);
  await page.locator(".cal-bar button", { hasText: "🔍" }).click();
  const field = page.locator(".search-sheet .search-head input");
  await field.focus();

  const times: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    for (const text of TEXTS) {
      await field.fill("");
      for (const character of text) times.push(await timedInPage(page, typeOne(character)));
    }
  }
  printTimes("search sheet: keystroke → rows painted", times);
});
