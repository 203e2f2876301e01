/**
 * The interactions a user with many records waits for, each from the input to
 * the paint that shows its result (browserTiming's timedInPage), with
 * BENCH_RECORDS in storage, in the journeys' browser against the stand-in
 * service: opening the Events tab (beside the same tab with no records, in
 * alternating rounds), going back to the Calendar tab, changing the month
 * (beside the same with no records), selecting a day, and the first and later
 * keystrokes of a search. Every figure carries its goal in frames and
 * `ratio_to_goal` (median / goal; 1 or less meets it). Nothing is asserted.
 *   node tests/e2e/build-page.mjs && npx playwright test -c bench/playwright.bench.config.ts userRecords
 */
import { test, type Browser, type Page } from "@playwright/test";
import { BENCH_RECORDS, openWithBenchRecords } from "./benchPage";
import { FRAME_MS, median, printTimes, timedInPage, typeOne } from "./browserTiming";

const ROUNDS = 5;
const NO_RECORDS = { events: 0, reminders: 0 };

const tab = (index: number) => `document.querySelectorAll("nav.tabbar button")[${index}].click()`;
const CALENDAR = 0;
const EVENTS = 2;
const EVENTS_SHOWN = `document.querySelector(".sched-head") !== null`;
const GRID_LABELLED = `document.querySelector(".cal") !== null &&
  [...document.querySelectorAll(".grid .cell:not(.out):not(:disabled) > span:not(.hol)")].every((label) => label.textContent !== "")`;
const NEXT_MONTH = `window.__title = document.querySelector(".cal-head h2").textContent;
  document.querySelectorAll(".cal-head .nav-btn")[1].click();`;
const MONTH_SHOWN = `document.querySelector(".cal-head h2").textContent !== window.__title && ${GRID_LABELLED}`;
// Days 3 to 24 of the shown month, one per round: never the one selected before.
const selectDay = (day: number) =>
  `document.querySelectorAll(".grid .cell:not(.out):not(:disabled)")[${day - 1}].click()`;
const DAY_SELECTED = (day: number) =>
  `document.querySelectorAll(".grid .cell:not(.out):not(:disabled)")[${day - 1}].getAttribute("aria-selected") === "true"`;
// Typed into a freshly opened search sheet: the first keystroke, then the later ones.
const SEARCHED = "event 12";

async function open(browser: Browser, records: typeof NO_RECORDS): Promise<Page> {
  const page = await (await browser.newContext()).newPage();
  await openWithBenchRecords(page, records);
  // Warm-up: the tabs once, and the months ahead (their year files loaded) and back.
  await page.evaluate(tab(EVENTS));
  await page.locator(".sched-head").waitFor();
  await page.waitForTimeout(1500);
  await page.evaluate(tab(CALENDAR));
  await page.locator(".cal").waitFor();
  const next = page.locator(".cal-head .nav-btn").nth(1);
  for (let i = 0; i < ROUNDS + 2; i++) await next.click();
  await page.locator(".cal-bar .pill-btn").first().click();
  await page.waitForTimeout(500);
  return page;
}

function print(name: string, times: number[], goalFrames: number, baseMs = 0): void {
  const goal = baseMs + goalFrames * FRAME_MS;
  printTimes(name, times, {
    goal_frames: goalFrames,
    ...(baseMs > 0 ? { base_ms: Number(baseMs.toFixed(1)) } : {}),
    goal_ms: Number(goal.toFixed(1)),
    ratio_to_goal: Number((median([...times]) / goal).toFixed(2)),
  });
}

test("a user's records: tabs, month, day and search, to the next paint", async ({ browser }) => {
  test.setTimeout(900_000);
  const full = await open(browser, BENCH_RECORDS);
  const empty = await open(browser, NO_RECORDS);
  const figures = {
    eventsTab: [] as number[],
    eventsTabEmpty: [] as number[],
    backToCalendar: [] as number[],
    monthChange: [] as number[],
    monthChangeEmpty: [] as number[],
    daySelection: [] as number[],
    firstKeystroke: [] as number[],
    laterKeystrokes: [] as number[],
  };

  for (let round = 0; round < ROUNDS; round++) {
    for (const [page, opened, months] of [
      [full, figures.eventsTab, figures.monthChange],
      [empty, figures.eventsTabEmpty, figures.monthChangeEmpty],
    ] as const) {
      await page.bringToFront();
      opened.push(await timedInPage(page, tab(EVENTS), EVENTS_SHOWN));
      const back = await timedInPage(page, tab(CALENDAR), GRID_LABELLED);
      if (page === full) figures.backToCalendar.push(back);
      months.push(await timedInPage(page, NEXT_MONTH, MONTH_SHOWN));
    }

    await full.bringToFront();
    const day = 3 + round * 4;
    figures.daySelection.push(await timedInPage(full, selectDay(day), DAY_SELECTED(day)));

    await full.locator(".cal-bar button", { hasText: "🔍" }).click();
    const field = full.locator(".search-sheet .search-head input");
    await field.focus();
    await full.waitForTimeout(500);
    const [first, ...later] = [...SEARCHED];
    figures.firstKeystroke.push(await timedInPage(full, typeOne(first!)));
    for (const character of later) figures.laterKeystrokes.push(await timedInPage(full, typeOne(character)));
    await full.keyboard.press("Escape");
    await full.locator(".search-sheet").waitFor({ state: "detached" });
  }

  const records = `${BENCH_RECORDS.events} events + ${BENCH_RECORDS.reminders} reminders`;
  print(`records: open the Events tab (${records}) → next paint`, figures.eventsTab, 2, median([...figures.eventsTabEmpty]));
  print("records: open the Events tab (no records) → next paint", figures.eventsTabEmpty, 2);
  print(`records: back to the Calendar tab (${records}) → next paint`, figures.backToCalendar, 2);
  print(`records: month change (${records}) → next paint`, figures.monthChange, 1);
  print("records: month change (no records) → next paint", figures.monthChangeEmpty, 1);
  print(`records: day selection (${records}) → next paint`, figures.daySelection, 1);
  print(`records: search, first keystroke (${records}) → next paint`, figures.firstKeystroke, 2);
  print(`records: search, later keystrokes (${records}) → next paint`, figures.laterKeystrokes, 1);
  await full.context().close();
  await empty.context().close();
});
