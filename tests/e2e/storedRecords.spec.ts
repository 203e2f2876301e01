import { EVENTS_KEY } from "../../web/schedule/stores";
import { MARCH_1_2025, dayCell, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";

test.use({ now: MARCH_1_2025, storedSettings: settingsFor("en", "taiwan") });

test("a stored event of an older shape shows, one without a first day is kept aside, and nothing throws", async ({ page }) => {
  const errors: string[] = [];
  page.on("pageerror", (error) => errors.push(error.message));
  // Written by hand or by an older build: the first lacks its excluded days, the second its first day.
  const stored = JSON.stringify([
    { id: "a1", source: "local", title: "Weekly tea", start: "2025-03-04", end: "2025-03-04", recurrence: "weekly", repeatUntil: null, category: "personal", alarmOffsetMinutes: null },
    { id: "B2", source: "local", title: "Lost", end: "2025-03-06", recurrence: "none", excludedDates: [] },
  ]);
  await page.addInitScript(([key, text]) => localStorage.setItem(key, text), [EVENTS_KEY, stored] as const);

  await page.goto("/");
  for (const day of [4, 11, 18, 25]) await expect(dayCell(page, day)).toHaveClass(/\bhas-items\b/);
  await expect(dayCell(page, 6)).not.toHaveClass(/\bhas-items\b/);
  await dayCell(page, 11).click();
  await expect(page.locator(".day-items > li")).toHaveText(["Weekly teaWeekly"]);

  // Nothing was written over the stored text: the record it could not read is still there.
  expect(await page.evaluate((key) => localStorage.getItem(key), EVENTS_KEY)).toBe(stored);
  expect(errors).toEqual([]);
});
