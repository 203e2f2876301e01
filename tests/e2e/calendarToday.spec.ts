// The calendar left open overnight: today moves on at midnight, and when the
// window comes back after a night in the tray, while the selected day stays.
import type { Page } from "@playwright/test";
import { dayCell, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";

test.use({
  clockMode: "controlled",
  // A minute before midnight on Monday 10 March 2025 in Taipei.
  now: "2025-03-10T23:59:00+08:00",
  storedSettings: settingsFor("en", "taiwan"),
});

const todayCells = (page: Page) => page.locator(".grid .cell.today");
const distance = (page: Page) => page.locator(".detail .distance");

test("today moves on at midnight and when the window returns, in every view; the selection stays", async ({ page }) => {
  await page.goto("/");
  await expect(dayCell(page, 10)).toHaveClass(/\btoday\b.*\bsel\b/);
  await expect(distance(page)).toHaveCount(0);
  await expect(page.locator(".hours > .now")).toHaveCount(1);

  // Past midnight: the 11th is today, the 10th stays selected and its page says how far back it lies.
  await page.clock.runFor("02:00");
  await expect(todayCells(page)).toHaveCount(1);
  await expect(dayCell(page, 11)).toHaveClass(/\btoday\b/);
  await expect(dayCell(page, 10)).toHaveClass(/\bsel\b/);
  await expect(dayCell(page, 10)).not.toHaveClass(/\btoday\b/);
  await expect(page.locator(".detail .day-number")).toHaveText("10");
  await expect(distance(page)).toHaveText("1 day ago");
  await expect(page.locator(".hours > .now")).toHaveCount(0);

  await page.getByRole("tab", { name: "Week" }).click();
  const rows = page.locator(".week .wk-row");
  await expect(rows.locator(".wk-date > strong")).toHaveText(["9", "10", "11", "12", "13", "14", "15"]);
  await expect(page.locator(".week .wk-row.today strong")).toHaveText("11");
  await expect(page.locator(".week .wk-row.sel strong")).toHaveText("10");
  await page.getByRole("tab", { name: "Year" }).click();
  await expect(page.locator(".mini-grid .today")).toHaveText("11");
  await page.getByRole("tab", { name: "Month" }).click();

  // The machine slept through the next midnight (no timer ran); the window gains focus in the morning.
  await page.clock.setSystemTime("2025-03-12T08:00:00+08:00");
  await page.evaluate(() => window.dispatchEvent(new Event("focus")));
  await expect(dayCell(page, 12)).toHaveClass(/\btoday\b/);
  await expect(todayCells(page)).toHaveCount(1);
  await expect(distance(page)).toHaveText("2 days ago");

  // Shown again from the tray without taking focus.
  await page.clock.setSystemTime("2025-03-13T08:00:00+08:00");
  await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
  await expect(dayCell(page, 13)).toHaveClass(/\btoday\b/);
  await expect(dayCell(page, 10)).toHaveClass(/\bsel\b/);
  await expect(distance(page)).toHaveText("3 days ago");
});
