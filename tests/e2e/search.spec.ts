import type { Page } from "@playwright/test";
import { addDays } from "../../web/calendar-core/dayKey";
import { EVENTS_KEY, REMINDERS_KEY } from "../../web/schedule/stores";
import { MARCH_1_2025, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";

test.use({ now: MARCH_1_2025 });

const DENTIST = {
  id: "E-DENTIST", source: "local", title: "Dentist", start: "2025-03-12", end: "2025-03-12", recurrence: "none",
  excludedDates: [], repeatUntil: null, category: "personal", alarmOffsetMinutes: null,
};
const LUNAR_REMINDER = {
  id: "R-MOON", kind: "lunarRecurring", title: "Mid-autumn tea", usesLunarCalendar: true, lunarMonth: 8, lunarDay: 15,
  isLeapMonth: false, leapFallback: "sameDayInNormalMonth", shortMonthFallback: "lastDayOfMonth", gregorianAnchor: null,
  leadDays: 0, triggerTimeMinutes: 540, isEnabled: true,
};

async function seedRecords(page: Page) {
  await page.addInitScript(
    ({ events, reminders, eventsKey, remindersKey }) => {
      if (localStorage.getItem(eventsKey) === null) localStorage.setItem(eventsKey, events);
      if (localStorage.getItem(remindersKey) === null) localStorage.setItem(remindersKey, reminders);
    },
    { events: JSON.stringify([DENTIST]), reminders: JSON.stringify([LUNAR_REMINDER]), eventsKey: EVENTS_KEY, remindersKey: REMINDERS_KEY },
  );
}

const searchButton = (page: Page) => page.locator(".cal-bar button", { hasText: "🔍" });
const field = (page: Page) => page.locator(".search-sheet .search-head input");
/** Every shown row as "title date", group by group. */
const rows = (page: Page) =>
  page.locator(".search-sheet .search-row").evaluateAll((buttons) => buttons.map((b) => (b as HTMLElement).innerText.replace(/\s+/g, " ").trim()));

const TABLE: [language: string, typed: string, shown: string[]][] = [
  ["en", "2031", ["2031-01-01 2031-01-01"]],
  ["zh-Hant", "清明", ["清明 2025-04-04", "清明 2026-04-05"]],
  ["zh-Hant", "惊蛰", ["驚蟄 2025-03-05", "驚蟄 2026-03-05"]],
  ["en", "winter solstice", ["Winter Solstice 2025-12-21", "Winter Solstice 2026-12-22"]],
  ["ja", "청명", ["清明 2025-04-04", "清明 2026-04-05"]],
  ["en", "dentist", ["Dentist 2025-03-12"]],
  // Names the day page and the notifications show find their item too, under the table's title.
  ["en", "Clear and Bright", ["Pure Brightness 2025-04-04", "Pure Brightness 2026-04-05"]],
  ["zh-Hant", "中秋節", ["中秋 2025-10-06", "中秋 2026-09-25"]],
  ["ko", "추석", ["중추 2025-10-06", "중추 2026-09-25"]],
  // Dates written the CJK way.
  ["zh-Hant", "2026年10月1日", ["2026-10-01 2026-10-01"]],
  ["ko", "2026년 10월 1일", ["2026-10-01 2026-10-01"]],
  // Days as the program's own lists, titles and date field write them.
  ["en", "12/25/2026", ["2026-12-25 2026-12-25"]],
  ["en", "Dec 25, 2026 · Fri", ["2026-12-25 2026-12-25"]],
  ["ja", "2026年12月25日（金）", ["2026-12-25 2026-12-25"]],
  ["zh-Hans", "2026年10月1号", ["2026-10-01 2026-10-01"]],
];

for (const [language, typed, shown] of TABLE) {
  test.describe(`search in ${language}`, () => {
    test.use({ storedSettings: settingsFor(language, "taiwan") });
    test(`"${typed}"`, async ({ page }) => {
      await seedRecords(page);
      await page.goto("/");
      await searchButton(page).click();
      await field(page).fill(typed);
      await expect.poll(() => rows(page)).toEqual(shown);
    });
  });
}

test.describe("the search sheet", () => {
  test.use({ storedSettings: settingsFor("en", "taiwan") });

  test("an out-of-range year finds nothing, an impossible date its year's first day; a festival picks its day", async ({ page }) => {
    await page.goto("/");
    await searchButton(page).click();
    await field(page).fill("1800");
    await expect(page.locator(".search-sheet .footnote")).toHaveText("1800 · Supported range is 1901–2100.");
    await expect(page.locator(".search-sheet .search-row")).toHaveCount(0);
    await field(page).fill("2025/2/31");
    await expect(page.locator(".search-sheet .search-row")).toHaveText(["2025-01-012025-01-01"]);
    await field(page).fill("🐉 a pasted paragraph\nwith lines");
    await expect(page.locator(".search-sheet .footnote")).toHaveText("No matches");
    await field(page).fill("2025-3-8");
    await page.locator(".search-sheet .search-row").first().click();
    await expect(page.locator(".search-sheet")).toHaveCount(0);
    await expect(page.locator(".cal-head h2")).toContainText("March 2025");
    await expect(page.locator(".grid .cell.sel")).toContainText("8");
  });

  test("a date typed as 2026年10月1日 opens 1 October", async ({ page }) => {
    await page.goto("/");
    await searchButton(page).click();
    await field(page).fill("2026年10月1日");
    await page.locator(".search-sheet .search-row").first().click();
    await expect(page.locator(".cal-head h2")).toContainText("October 2026");
    await expect(page.locator(".grid .cell.sel")).toContainText("1");
  });

  test("keyboard only: open, type, pick; Escape returns the focus; the backdrop closes, a click inside does not", async ({ page }) => {
    await seedRecords(page);
    await page.goto("/");
    await searchButton(page).focus();
    await page.keyboard.press("Enter");
    await expect(field(page)).toBeFocused();
    await page.keyboard.type("2025-4-4");
    await expect(page.locator(".search-sheet .search-row")).not.toHaveCount(0);
    await page.keyboard.press("Tab"); // Dismiss
    await page.keyboard.press("Tab"); // the first row
    await page.keyboard.press("Enter");
    await expect(page.locator(".search-sheet")).toHaveCount(0);
    await expect(page.locator(".cal-head h2")).toContainText("April 2025");

    await searchButton(page).click();
    await page.keyboard.press("Escape");
    await expect(page.locator(".search-sheet")).toHaveCount(0);
    await expect(searchButton(page)).toBeFocused();

    await searchButton(page).click();
    await page.locator(".search-sheet .search-head").click();
    await expect(page.locator(".search-sheet")).toHaveCount(1);
    await page.locator(".sheet-back").click({ position: { x: 5, y: 5 } });
    await expect(page.locator(".search-sheet")).toHaveCount(0);
  });

  test("a lunar reminder shows no date while the lunar table is held, then its next date", async ({ page }) => {
    await seedRecords(page);
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    await page.route("**/datapack/lunar-*.json.gz", async (route) => {
      await held;
      await route.continue();
    });
    await page.goto("/");
    await searchButton(page).click();
    await field(page).fill("tea");
    await expect.poll(() => rows(page)).toEqual(["Mid-autumn tea"]);
    release();
    await expect.poll(() => rows(page)).toEqual(["Mid-autumn tea 2025-10-06"]);
  });

  test("an event row opens its editor over the sheet; the first Escape closes the editor, the second the sheet", async ({ page }) => {
    await seedRecords(page);
    await page.goto("/");
    await searchButton(page).click();
    await field(page).fill("dentist");
    await page.locator(".search-sheet .search-row", { hasText: "Dentist" }).click();
    await expect(page.getByRole("dialog")).toHaveCount(2);
    await page.keyboard.press("Escape");
    await expect(page.getByRole("dialog")).toHaveCount(1);
    await expect(page.locator(".search-sheet")).toHaveCount(1);
    await page.keyboard.press("Escape");
    await expect(page.locator(".search-sheet")).toHaveCount(0);
  });
});

test.describe("a search with thousands of hits", () => {
  test.use({ storedSettings: settingsFor("en", "taiwan") });

  /** One-off events "Event 0", "Event 1"… a day apart from 2025-01-01. */
  const manyEvents = (count: number) =>
    Array.from({ length: count }, (_, i) => {
      const start = addDays(i, "2025-01-01");
      return { ...DENTIST, id: `E${i}`, title: `Event ${i}`, start, end: start };
    });
  const eventRows = (page: Page) => page.locator(".search-sheet .search-list > li[data-row]");
  const focusedRow = (page: Page) =>
    page.evaluate(() => {
      const row = document.activeElement?.closest("li");
      return `${row?.getAttribute("aria-posinset")}/${row?.getAttribute("aria-setsize")} ${(document.activeElement as HTMLElement).innerText.replace(/\s+/g, " ")}`;
    });

  test("shows its first rows at once, keeps fewer than a hundred in the page, and the keyboard reaches the last", async ({ page }) => {
    await page.addInitScript(
      ({ key, events }) => localStorage.getItem(key) === null && localStorage.setItem(key, events),
      { key: EVENTS_KEY, events: JSON.stringify(manyEvents(3000)) },
    );
    await page.goto("/");
    await searchButton(page).click();
    await field(page).fill("event");
    await expect(page.locator(".search-sheet .search-row").first()).toHaveText(/^Event 0\s*2025-01-01$/);
    expect((await rows(page)).slice(0, 3)).toEqual(["Event 0 2025-01-01", "Event 1 2025-01-02", "Event 2 2025-01-03"]);
    expect(await eventRows(page).count()).toBeLessThan(100);
    await expect(eventRows(page).first()).toHaveAttribute("aria-setsize", "3000");

    // Shift+Tab from the field goes round to the last result, and on back through the rest in order.
    await field(page).focus();
    await page.keyboard.press("Shift+Tab");
    expect(await focusedRow(page)).toBe(`3000/3000 Event 2999 ${addDays(2999, "2025-01-01")}`);
    await expect(page.locator(".search-sheet .search-row", { hasText: "Event 2999" })).toBeInViewport();
    await page.keyboard.press("Shift+Tab");
    expect(await focusedRow(page)).toBe(`2999/3000 Event 2998 ${addDays(2998, "2025-01-01")}`);
    expect(await eventRows(page).count()).toBeLessThan(100);
    await page.keyboard.press("Enter");
    await expect(page.getByRole("dialog")).toHaveCount(2);
    await expect(page.getByRole("dialog").last().locator("input").first()).toHaveValue("Event 2998");
  });

  test("Tab reaches every row in order, far past the rows first drawn", async ({ page }) => {
    test.setTimeout(90_000);
    const count = 200;
    await page.addInitScript(
      ({ key, events }) => localStorage.getItem(key) === null && localStorage.setItem(key, events),
      { key: EVENTS_KEY, events: JSON.stringify(manyEvents(count)) },
    );
    await page.goto("/");
    await searchButton(page).click();
    await field(page).fill("event");
    await expect(page.locator(".search-sheet .search-row").first()).toHaveText(/^Event 0\s*2025-01-01$/);
    await page.keyboard.press("Tab"); // Dismiss
    const reached: string[] = [];
    for (let i = 0; i < count; i++) {
      await page.keyboard.press("Tab");
      reached.push(await focusedRow(page));
    }
    expect(reached).toEqual(Array.from({ length: count }, (_, i) => `${i + 1}/${count} Event ${i} ${addDays(i, "2025-01-01")}`));
    await expect(page.locator(".search-sheet .search-row", { hasText: `Event ${count - 1}` })).toBeInViewport();
    expect(await eventRows(page).count()).toBeLessThan(100);
  });
});
