import type { Page } from "@playwright/test";
import { MARCH_1_2025, dayCell, jumpTo, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";

// The US week starts on Sunday; week numbers follow ISO 8601, as the day header's do.
test.use({ now: MARCH_1_2025, storedSettings: settingsFor("en", "taiwan") });

const title = (page: Page) => page.locator(".cal-head h2");
const dayNumber = (page: Page) => page.locator(".detail .day-number");

test("the week view steps a week at a time under a heading of its months and week number, across a month and a year", async ({ page }) => {
  await page.goto("/");
  await page.getByRole("tab", { name: "Week" }).click();
  const rows = page.locator(".week .wk-row");
  await expect(title(page)).toHaveText("February – March 2025 · Week 9");
  await expect(rows.locator(".wk-date > strong")).toHaveText(["23", "24", "25", "26", "27", "28", "1"]);

  await page.getByRole("button", { name: "Next week" }).click();
  await expect(title(page)).toHaveText("March 2025 · Week 10");
  await expect(rows.locator(".wk-date > strong")).toHaveText(["2", "3", "4", "5", "6", "7", "8"]);
  // The selection moves with the week, weekday kept.
  await expect(dayNumber(page)).toHaveText("8");
  await expect(page.locator(".jump input")).toHaveValue("2025-03-08");

  await jumpTo(page, "2025-12-31");
  await expect(title(page)).toHaveText("December 2025 – January 2026 · Week 1");
  await page.getByRole("button", { name: "Next week" }).click();
  await expect(title(page)).toHaveText("January 2026 · Week 2");
  await page.getByRole("button", { name: "Previous week" }).click();
  await page.getByRole("button", { name: "Previous week" }).click();
  await expect(title(page)).toHaveText("December 2025 · Week 52");
  await expect(dayNumber(page)).toHaveText("24");
});

test.describe("the month grid by keyboard alone", () => {
  // Narrow: the day page stands below the grid, and Enter brings it into view.
  test.use({ viewport: { width: 420, height: 760 } });

  test("is one tab stop whose arrows, Home/End and PageUp/PageDown move the selection across months, and Enter opens the day", async ({ page }) => {
    await page.goto("/");
    const focused = page.locator(":focus");
    await page.getByRole("button", { name: "Next month" }).focus();
    await page.keyboard.press("Tab");
    await expect(focused).toHaveAttribute("aria-label", /^Saturday, March 1, 2025, /);
    await expect(page.locator('.grid [role="gridcell"][tabindex="0"]')).toHaveCount(1);

    // Each key, then the day it selects (and focuses) and the month then shown.
    const steps: [string, string, string][] = [
      ["ArrowLeft", "Friday, February 28, 2025", "February 2025"],
      ["ArrowRight", "Saturday, March 1, 2025", "March 2025"],
      ["ArrowUp", "Saturday, February 22, 2025", "February 2025"],
      ["PageDown", "Saturday, March 22, 2025", "March 2025"],
      ["Home", "Sunday, March 16, 2025", "March 2025"],
      ["End", "Saturday, March 22, 2025", "March 2025"],
      ["ArrowDown", "Saturday, March 29, 2025", "March 2025"],
      ["ArrowDown", "Saturday, April 5, 2025", "April 2025"],
      ["PageUp", "Wednesday, March 5, 2025", "March 2025"],
    ];
    for (const [key, spoken, month] of steps) {
      await page.keyboard.press(key);
      await expect(focused, key).toHaveAttribute("aria-label", new RegExp(`^${spoken}`));
      await expect(focused).toHaveAttribute("aria-selected", "true");
      await expect(title(page)).toHaveText(month);
    }
    await expect(page.locator('.grid [role="gridcell"][tabindex="0"]')).toHaveCount(1);

    await page.keyboard.press("Enter");
    await expect(focused).toHaveClass("cal-detail");
    await expect(dayNumber(page)).toHaveText("5");
    await expect(dayNumber(page)).toBeInViewport();
  });
});

test("a day on which nothing is favourable says so without the Favourable badge beside it", async ({ page }) => {
  await page.goto("/");
  // In the stand-in's packs 1 March 2025 says only that; 4 March, a month-breaker day, still favours the offerings and cleansing.
  const columns = page.locator(".detail .yiji-col");
  await expect(columns).toHaveCount(2);
  await expect(columns.nth(0)).toHaveText("Nothing favourable today");
  await expect(columns.nth(0).locator(".badge")).toHaveCount(0);
  await expect(columns.nth(1).locator(".badge.inauspicious")).toHaveText("Unfavourable");

  await dayCell(page, 4).click();
  await expect(columns).toHaveCount(3);
  await expect(columns.nth(0)).toHaveText("Nothing favourable today");
  await expect(columns.nth(1).locator(".badge.auspicious")).toHaveText("Favourable");
  await expect(columns.nth(1).locator(".terms > li").first()).toHaveText("Offerings");

  await page.getByRole("tab", { name: "Week" }).click();
  const lines = page.locator(".week .wk-row .wk-yi");
  // 2–8 March: the 4th and 5th say nothing is favourable, before what still is.
  await expect(lines.nth(2)).toHaveText(/^Nothing favourable today\s+Favourable Offerings/);
  await expect(lines.nth(0).locator(".badge")).toHaveText("Favourable");
  await page.getByRole("button", { name: "Previous week" }).click();
  await expect(lines.nth(6)).toHaveText("Nothing favourable today");
  await expect(lines.nth(6).locator(".badge")).toHaveCount(0);
});
