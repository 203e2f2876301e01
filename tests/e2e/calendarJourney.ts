/** What the calendar journeys share: the fixed day, the stored settings and the ways to reach a day. */
import type { Page } from "@playwright/test";

/** 10:00 on Saturday 1 March 2025 in Taipei (the journeys' time zone). */
export const MARCH_1_2025 = "2025-03-01T10:00:00+08:00";

export const settingsFor = (language: string, region: string, more: Record<string, unknown> = {}) => ({
  language,
  region,
  followSystemLanguage: false,
  ...more,
});

/** Types a day into the date jump. */
export async function jumpTo(page: Page, day: string): Promise<void> {
  await page.locator(".jump input").fill(day);
}

/** The cells of the shown month, in order (cells of other months left out). */
export const monthCells = (page: Page) => page.locator(".grid .cell:not(.out)");

/** The cell of a day of the shown month. */
export const dayCell = (page: Page, day: number) => monthCells(page).nth(day - 1);

/** The grid label of a cell (the line under the day number). */
export const cellLabel = (page: Page, day: number) => dayCell(page, day).locator("> span:not(.hol)");
