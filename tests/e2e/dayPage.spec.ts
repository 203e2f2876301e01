import { gunzipSync, gzipSync } from "node:zlib";
import { MARCH_1_2025, cellLabel, dayCell, jumpTo, settingsFor } from "./calendarJourney";
import { EVENTS_KEY } from "../../web/schedule/stores";
import { translate } from "../../web/words/translate";
import { expect, test } from "./fixtures";

test.use({ now: MARCH_1_2025, storedSettings: settingsFor("en", "taiwan") });

const detail = (page: import("@playwright/test").Page) => page.locator(".cal-detail");

test("the page of 2025-04-04 shows its solar term, rating, activities, double-hours and holiday note", async ({ page }) => {
  await page.goto("/");
  await jumpTo(page, "2025-04-04");
  const day = page.locator(".detail");
  await expect(day.locator(".day-number")).toHaveText("4");
  await expect(day.locator("> .meta")).toHaveText("Friday · Week 14");
  await expect(day.locator(".distance")).toHaveText("In 34 days");
  await expect(day.locator(".facts > *")).toContainText(["Lunar month 3, day 7", /^Clear and Bright at \d\d:\d\d/]);
  // Taiwan's holidays are built in from 2026 on.
  await expect(day.locator(".holiday-note")).toHaveText("Holiday schedules are included from 2026 onwards.");
  await expect(day.locator(".grade .grade-k")).toHaveText("Today's rating");
  await expect(day.locator(".grade")).not.toHaveText("Today's rating");

  // Seven or more unfavourable activities: both lists collapse to six and open together.
  const yi = day.locator(".yiji-col").nth(0).locator(".terms > li");
  const ji = day.locator(".yiji-col").nth(1).locator(".terms > li");
  await expect(day.locator(".yiji-col .badge")).toHaveText(["Favourable", "Unfavourable"]);
  await expect(ji).toHaveCount(6);
  const shownYi = await yi.count();
  await day.getByRole("button", { name: "Show all" }).click();
  expect(await ji.count()).toBeGreaterThan(6);
  await expect(yi).toHaveCount(shownYi);
  await expect(day.getByRole("button", { name: "Show less" })).toHaveAttribute("aria-expanded", "true");

  await expect(day.locator(".hours > li")).toHaveCount(12);
  await expect(day.locator(".hours > li").first()).toContainText(/^Zi/);
  await expect(day.locator(".hours > .now")).toHaveCount(0);
  await expect(day.locator(".hours > li.good")).not.toHaveCount(0);
  await expect(day.locator(".block-title")).toContainText(["Clash", "Advanced almanac", "Twelve double-hours"]);
  await expect(day.locator(".disclaimer")).toContainText("sample data");

  // A new day gets a fresh page: the lists are collapsed again.
  await dayCell(page, 5).click();
  await dayCell(page, 4).click();
  await expect(ji).toHaveCount(6);
});

test("2026-12-12 is a day on which nothing is favourable: only cleansing and sweeping, rated poor", async ({ page }) => {
  await page.goto("/");
  await jumpTo(page, "2026-12-12");
  const day = page.locator(".detail");
  await expect(day.locator(".day-number")).toHaveText("12");
  await expect(day.locator(".grade")).toContainText("Poor");
  // The statement stands without the Favourable badge; what is favourable despite it stands beside the badge.
  await expect(day.locator(".yiji-col").nth(0)).toHaveText("Nothing favourable today");
  await expect(day.locator(".yiji-col").nth(0).locator(".badge")).toHaveCount(0);
  await expect(day.locator(".yiji-col").nth(1).locator(".badge.auspicious")).toHaveText("Favourable");
  await expect(day.locator(".yiji-col").nth(1).locator(".terms > li")).toHaveText(["Cleansing rites", "Cleaning the house"]);
  await expect(day.locator(".yiji-col").nth(2)).toContainText("Wedding");
  await expect(day.locator(".chips")).toContainText("Great Sha");
});

test("a day the pack leaves out has no label and only an ellipsis for its page", async ({ page }) => {
  await page.route("**/datapack/en-utc8/years/2025.json.gz", async (route) => {
    const original = await route.fetch();
    const year = JSON.parse(gunzipSync(await original.body()).toString("utf8"));
    delete year["04-04"];
    await route.fulfill({ body: gzipSync(JSON.stringify(year)), contentType: "application/octet-stream" });
  });
  await page.goto("/");
  await jumpTo(page, "2025-04-04");
  await expect(cellLabel(page, 3)).not.toHaveText("");
  await expect(cellLabel(page, 4)).toHaveText("");
  await expect(detail(page)).toHaveText("…");
  await dayCell(page, 5).click();
  await expect(page.locator(".detail .day-number")).toHaveText("5");
});

test.describe("with the service down and nothing cached", () => {
  // Timers run on the journey's clock, so the 30-second retry can be reached at once.
  test.use({ clockMode: "controlled" });

  test("says what happened above the retry link, tries again by itself and on focus, and shows the calendar once the service is back", async ({ page }) => {
    let indexRequests = 0;
    page.on("request", (request) => {
      if (/\/datapack\/.*index\.json$/.test(request.url())) indexRequests++;
    });
    await page.route("**/datapack/**", (route) => route.abort());
    await page.goto("/");
    const retry = page.getByRole("button", { name: "Try again" });
    await expect(retry).toBeVisible();
    await expect(page.locator(".content > .page > p")).toHaveText([translate("en", "DayUnavailableStrings.noData"), "Try again"]);
    await expect(page.locator(".cal, .cal-bar")).toHaveCount(0);

    // Still down: each way of asking again asks and fails again, and the explanation stays.
    for (const askAgain of [
      () => retry.click(),
      () => page.clock.runFor(30_000),
      () => page.evaluate(() => window.dispatchEvent(new Event("focus"))),
    ]) {
      const before = indexRequests;
      await askAgain();
      await expect.poll(() => indexRequests).toBeGreaterThan(before);
      await expect(page.locator(".pack-unavailable")).toBeVisible();
    }

    // Back up: the next timed retry brings the calendar without a click, and the retries end.
    await page.unroute("**/datapack/**");
    await page.clock.runFor(30_000);
    await expect(page.locator(".cal .grid .cell")).toHaveCount(42);
    await expect(page.locator(".detail .day-number")).toHaveText("1");
    const settled = indexRequests;
    await page.clock.runFor(90_000);
    expect(indexRequests).toBe(settled);
  });
});

test("a language change after a failed opening opens the pack again", async ({ page }) => {
  await page.route("**/datapack/**", (route) => route.abort());
  await page.goto("/");
  await expect(page.getByRole("button", { name: "Try again" })).toBeVisible();
  await page.unroute("**/datapack/**");
  await page.evaluate(() => window.tidewellTest!.updateSettings({ language: "zh-Hant" }));
  await expect(page.locator(".cal-head h2")).toHaveText("2025年3月");
  await expect(cellLabel(page, 5)).toHaveText("驚蟄");
});

test("a newly selected day's page starts at its top, wherever the last one was scrolled", async ({ page }) => {
  await page.goto("/");
  await expect(detail(page).locator(".day-number")).toHaveText("1");
  const scrolled = () => detail(page).evaluate((pane) => pane.scrollTop);
  await detail(page).evaluate((pane) => (pane.scrollTop = pane.scrollHeight));
  expect(await scrolled()).toBeGreaterThan(0);
  await dayCell(page, 12).click();
  await expect(detail(page).locator(".day-number")).toHaveText("12");
  expect(await scrolled()).toBe(0);
});

test("a day of hundreds of events lists them all as the keyboard scrolls its page, drawing only those near the view", async ({ page }) => {
  test.setTimeout(60_000);
  const count = 300;
  const events = Array.from({ length: count }, (_, i) => ({
    id: `E${i}`, source: "local", title: `Busy ${i}`, start: "2025-03-12", end: "2025-03-12", recurrence: "none",
    excludedDates: [], repeatUntil: null, category: "personal", alarmOffsetMinutes: null,
  }));
  await page.addInitScript(
    ({ key, events }) => localStorage.getItem(key) === null && localStorage.setItem(key, events),
    { key: EVENTS_KEY, events: JSON.stringify(events) },
  );
  await page.goto("/");
  await dayCell(page, 12).click();
  await expect(detail(page).locator(".day-number")).toHaveText("12");
  const items = detail(page).locator(".day-items > li[data-row]");
  await expect(items.first()).toHaveText("Busy 0" + translate("en", "ScheduleStrings.recurrenceName.none"));
  await expect(items.first()).toHaveAttribute("aria-setsize", String(count));
  expect(await items.count()).toBeLessThan(100);

  // Into the day page by Tab, then down it by Page Down, noting every item drawn on the way.
  for (let i = 0; i < 30 && !(await detail(page).evaluate((pane) => pane.contains(document.activeElement))); i++) {
    await page.keyboard.press("Tab");
  }
  const seen = new Map<string, string>();
  const note = async () => {
    for (const [place, title] of await items.evaluateAll((list) =>
      list.map((item) => [item.getAttribute("aria-posinset") ?? "", item.querySelector("strong")?.textContent ?? ""] as const),
    )) {
      seen.set(place, title);
    }
  };
  // The scroll top once a (smooth) scroll has come to rest and the list has drawn what it shows: its
  // drawn rows reach both edges of the part of the list in view (a busy machine may draw a frame late).
  const settledTop = () =>
    detail(page).evaluate(async (pane) => {
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const drawnInView = () => {
        const view = pane.getBoundingClientRect();
        const list = pane.querySelector(".day-items")!.getBoundingClientRect();
        const [top, bottom] = [Math.max(view.top, list.top), Math.min(view.bottom, list.bottom)];
        const rows = [...pane.querySelectorAll(".day-items > li[data-row]")].map((row) => row.getBoundingClientRect());
        return bottom <= top || (rows.some((row) => row.top <= top + 1) && rows.some((row) => row.bottom >= bottom - 1));
      };
      // At rest means unchanged for a while, not just over two frames: a loaded machine can
      // stall a smooth scroll for a frame or two and then go on.
      let [top, since] = [-1, performance.now()];
      for (;;) {
        if (pane.scrollTop !== top || !drawnInView()) [top, since] = [pane.scrollTop, performance.now()];
        else if (performance.now() - since >= 150) return top;
        await frame();
      }
    });
  const atBottom = () => detail(page).evaluate((pane) => pane.scrollTop + pane.clientHeight >= pane.scrollHeight - 1);
  await expect.poll(() => detail(page).evaluate((pane) => pane.contains(document.activeElement))).toBe(true);
  let top = await settledTop();
  for (let i = 0; i < 200; i++) {
    await note();
    if (await atBottom()) break;
    await page.keyboard.press("PageDown");
    // A busy machine may start the scroll late: wait for it, or two pages could pass between notes.
    await expect.poll(() => detail(page).evaluate((pane) => pane.scrollTop)).not.toBe(top);
    top = await settledTop();
  }
  expect(await atBottom()).toBe(true);
  expect(await items.count()).toBeLessThan(100);
  const titles = [...seen].sort(([a], [b]) => Number(a) - Number(b)).map(([, title]) => title);
  expect(titles).toHaveLength(count);
  expect([...titles].sort()).toEqual(events.map((event) => event.title).sort());
  await expect(items.filter({ hasText: titles.at(-1) ?? "" })).toBeInViewport();
});

test("the day the pointer rests on has its page drawn out of sight; clicking it shows that page, the focus on its cell", async ({ page }) => {
  await page.goto("/");
  await expect(page.locator(".detail .day-number")).toHaveText("1");
  await dayCell(page, 5).hover();
  const standby = page.locator(".day-standby");
  await expect(standby.locator(".day-number")).toHaveText("5");
  await expect(standby).toHaveAttribute("aria-hidden", "true");
  // Out of sight: the standby takes no room and clips its whole page away.
  expect(await standby.evaluate((slot) => [slot.getBoundingClientRect().height, getComputedStyle(slot).overflow])).toEqual([
    0,
    "hidden",
  ]);
  // Screen readers meet one day page, the selected day's.
  await expect(page.getByRole("article")).toHaveCount(1);
  await expect(page.getByRole("article").locator(".day-number")).toHaveText("1");

  await dayCell(page, 5).click();
  await expect(dayCell(page, 5)).toBeFocused();
  await expect(dayCell(page, 5)).toHaveAttribute("aria-selected", "true");
  await expect(page.getByRole("article").locator(".day-number")).toHaveText("5");
  await expect(page.getByRole("article")).toBeVisible();
  // The page left behind goes: one page in the pane again.
  await expect(page.locator(".detail")).toHaveCount(1);
});
