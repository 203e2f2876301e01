/**
 * The schedule tab with scheduleBenchData's 5,000 events and 2,000 reminders
 * in storage, in the journeys' browser against the stand-in service: time
 * (to the next paint) from the tab's click to the list drawn, from an arrow key on the filter to
 * the filtered list, and of a keystroke in an open editor's title (the list
 * must not be rebuilt for it). Reports figures only; nothing is asserted.
 *   node tests/e2e/build-page.mjs && npx playwright test -c bench/playwright.bench.config.ts scheduleScreen
 */
import { test } from "@playwright/test";
import { printTimes, timedInPage, typeOne } from "./browserTiming";
import { openWithBenchRecords } from "./benchPage";

const ROUNDS = 15;

test("schedule tab with 5,000 events and 2,000 reminders", async ({ page }) => {
  test.setTimeout(300_000);
  await openWithBenchRecords(page);
  const tab = (index: number) => `document.querySelectorAll("nav.tabbar button")[${index}].click()`;

  const open: number[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    open.push(await timedInPage(page, tab(2), `document.querySelector(".sched-list") !== null`));
    await page.locator(".sched-row").first().waitFor();
    await page.evaluate(tab(0));
    await page.locator(".cal").waitFor();
  }
  printTimes("schedule tab → list drawn", open);
  await page.evaluate(tab(2));
  // The lunar table arrives after the first draw and redraws the list once.
  await page.waitForTimeout(1500);

  const filter: number[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    filter.push(
      await timedInPage(
        page,
        `const on = document.querySelector(".seg .on");
         window.__before = on.textContent;
         on.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowRight", bubbles: true }));`,
        `document.querySelector(".seg .on").textContent !== window.__before`,
      ),
    );
  }
  printTimes("arrow key on the filter → list filtered", filter);

  await page.locator(".seg button").first().click();
  await page.getByRole("button", { name: "＋ New event" }).click();
  const title = page.getByRole("dialog").locator("input").first();
  await title.focus();
  const keystroke: number[] = [];
  for (let i = 0; i < ROUNDS * 2; i++) {
    keystroke.push(await timedInPage(page, typeOne("a")));
  }
  printTimes("keystroke in an open editor's title", keystroke);
});
