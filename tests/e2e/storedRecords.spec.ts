import { EVENTS_KEY } from "../../web/schedule/stores";
import { MARCH_1_2025, cellLabel, dayCell, settingsFor } from "./calendarJourney";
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

test("the month shows its stored records' dots in the same drawing as its first labels, and a save at once keeps them all", async ({ page }) => {
  const stored = JSON.stringify([
    { id: "T1", source: "local", title: "Tea", start: "2025-03-04", end: "2025-03-05", recurrence: "none", excludedDates: [], repeatUntil: null, category: "personal", alarmOffsetMinutes: null, _mtime: 1 },
    { id: "W1", source: "local", title: "Walk", start: "2025-03-20", end: "2025-03-20", recurrence: "weekly", excludedDates: [], repeatUntil: null, category: "personal", alarmOffsetMinutes: null, _mtime: 2 },
  ]);
  await page.addInitScript(([key, text]) => {
    localStorage.setItem(key, text);
    // The days with dots at the moment the first label appears, before anything is drawn after it.
    const watch = new MutationObserver(() => {
      const cells = [...document.querySelectorAll(".grid .cell:not(.out)")];
      if (!cells.some((cell) => cell.querySelector(":scope > span:not(.hol)")?.textContent?.trim())) return;
      watch.disconnect();
      (window as unknown as { firstLabelledDots: number[] }).firstLabelledDots = cells.flatMap((cell, i) =>
        cell.classList.contains("has-items") ? [i + 1] : [],
      );
    });
    watch.observe(document, { childList: true, subtree: true, characterData: true });
  }, [EVENTS_KEY, stored] as const);

  await page.goto("/");
  await expect(cellLabel(page, 1)).not.toHaveText("");
  const dots = [4, 5, 20, 27];
  expect(await page.evaluate(() => (window as unknown as { firstLabelledDots?: number[] }).firstLabelledDots)).toEqual(dots);
  for (const day of dots) await expect(dayCell(page, day)).toHaveClass(/\bhas-items\b/);

  // An event saved at once is stored beside those read at start, which keep their change times.
  await page.evaluate(() => {
    const { eventStore } = window.tidewellTest!;
    const added = { ...eventStore.get()[0]!, id: "N1", title: "New", start: "2025-03-12", end: "2025-03-12" } as never;
    if (!eventStore.set([...eventStore.get(), added])) throw new Error("not saved");
  });
  await expect(dayCell(page, 12)).toHaveClass(/\bhas-items\b/);
  const after = JSON.parse((await page.evaluate((key) => localStorage.getItem(key), EVENTS_KEY))!) as { id: string }[];
  expect(after.slice(0, 2)).toEqual(JSON.parse(stored));
  expect(after.map((event) => event.id)).toEqual(["T1", "W1", "N1"]);
});
