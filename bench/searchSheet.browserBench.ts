/**
 * The search sheet with scheduleBenchData's 5,000 events and 2,000 reminders
 * in storage, in the journeys' browser against the stand-in service: time from
 * a keystroke in the search field to the rows laid out for the new text (the
 * search runs within the keystroke's own update). Reports figures only;
 * nothing is asserted.
 *   node tests/e2e/build-page.mjs && npx playwright test -c bench/playwright.bench.config.ts searchSheet
 */
import { test } from "@playwright/test";
import { EVENTS_KEY, REMINDERS_KEY } from "../web/schedule/stores";
import { SETTINGS_KEY } from "../web/settings/appSettings";
import { printTimes, TYPE_ONE_TIMED } from "./browserTiming";
import { makeEvents, makeReminders } from "./scheduleBenchData";

const ROUNDS = 5;
// Typed one character at a time: many rows at first, fewer with each keystroke.
const TEXTS = ["event 12", "reminder 7", "spring"];

test("search sheet keystroke to rows with 5,000 events and 2,000 reminders", async ({ page }) => {
  test.setTimeout(300_000);
  await page.clock.setFixedTime("2025-03-01T10:00:00+08:00");
  await page.addInitScript(
    (entries) => {
      for (const [key, value] of entries) localStorage.setItem(key, value);
    },
    [
      [SETTINGS_KEY, JSON.stringify({ language: "en", region: "taiwan", followSystemLanguage: false })],
      [EVENTS_KEY, JSON.stringify(makeEvents(5000))],
      [REMINDERS_KEY, JSON.stringify(makeReminders(2000))],
    ] as [string, string][],
  );
  await page.goto("/");
  await page.locator(".cal").waitFor();
  await page.locator(".cal-bar button", { hasText: "🔍" }).click();
  const field = page.locator(".search-sheet .search-head input");
  await field.focus();

  const times: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    for (const text of TEXTS) {
      await field.fill("");
      for (const character of text) times.push(await page.evaluate(TYPE_ONE_TIMED, character));
    }
  }
  printTimes("search sheet: keystroke → rows drawn", times);
});
