import type { Page } from "@playwright/test";
import { MARCH_1_2025, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";

test.use({ now: MARCH_1_2025, storedSettings: settingsFor("en", "taiwan") });

const openFinder = async (page: Page) => {
  await page.goto("/");
  await page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name: "Pick a Day" }).click();
};
const activity = (page: Page, name: string) => page.locator(".pick-item", { hasText: name });
const found = (page: Page) => page.locator(".pick-found");
const count = async (page: Page) => Number((await found(page).innerText()).match(/\d+/)![0]);

test("finds days over a month with progress; better-only and a second activity refilter at once", async ({ page }) => {
  await openFinder(page);
  await expect(page.locator(".pick-go")).toBeDisabled();
  await expect(page.getByText("Choose at least one item first.")).toBeVisible();
  await activity(page, "Opening a business").click();
  await expect(activity(page, "Opening a business")).toHaveAttribute("aria-checked", "true");
  await page.locator(".pick-go").click();
  await expect(found(page)).toHaveText(/\d+ days? found/);
  const all = await count(page);
  expect(all).toBeGreaterThan(0);
  await expect(page.locator(".pick-list > li")).toHaveCount(all);
  await expect(page.getByText("Favourable for: Opening a business")).toBeVisible();

  await page.getByLabel(/Only better-rated days/).check();
  await expect(page.locator(".pick-progress")).toHaveCount(0);
  const better = await count(page);
  expect(better).toBeLessThanOrEqual(all);
  await activity(page, "Travel").click();
  await expect(page.locator(".pick-progress")).toHaveCount(0);
  await expect(page.getByText("Favourable for: Travel, Opening a business")).toBeVisible();
  expect(await count(page)).toBeLessThanOrEqual(better);
});

test("a span change drops the results; a row opens its day, and the tab comes back empty", async ({ page }) => {
  await openFinder(page);
  await activity(page, "Travel").click();
  await page.locator(".pick-go").click();
  await expect(found(page)).toBeVisible();
  await page.getByRole("radio", { name: "3 months" }).click();
  await expect(found(page)).toHaveCount(0);
  // Arrow keys move the span like a radio group.
  await page.getByRole("radio", { name: "3 months" }).press("ArrowRight");
  await expect(page.getByRole("radio", { name: "6 months" })).toHaveAttribute("aria-checked", "true");
  await page.getByRole("radio", { name: "6 months" }).press("Home");
  await expect(page.getByRole("radio", { name: "1 month" })).toBeFocused();

  await page.locator(".pick-go").click();
  const first = page.locator(".pick-row").first();
  const label = await first.locator("strong").innerText(); // "Sat, Mar 8, 2025"
  await first.click();
  const [, month, day] = /^\w+, (\w+) (\d+), 2025$/.exec(label)!;
  await expect(page.locator(".cal-head h2")).toContainText(`${month === "Mar" ? "March" : month}`);
  await expect(page.locator(".grid .cell.sel")).toContainText(day!);
  await page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name: "Pick a Day" }).click();
  await expect(found(page)).toHaveCount(0);
  await expect(page.locator(".pick-item.on")).toHaveCount(0);
});

test("a year file that cannot be read: its days are left out and counted, the rest listed; the retry reads them", async ({ page }) => {
  let broken = true;
  await page.route("**/datapack/en-utc8/years/2026.json.gz", (route) => (broken ? route.fulfill({ status: 500, body: "" }) : route.continue()));
  await openFinder(page);
  await page.getByRole("radio", { name: "1 year" }).click();
  await activity(page, "Travel").click();
  await page.locator(".pick-go").click();
  // 1 January to 28 February 2026.
  const note = page.locator(".pick-unreadable");
  await expect(note).toContainText("Left out: 59 days that could not be read.");
  const partial = await count(page);
  expect(partial).toBeGreaterThan(0);
  await expect(page.locator(".pick-row strong").last()).toContainText("2025");
  broken = false;
  await note.getByRole("button", { name: "Try again" }).click();
  await expect(note).toHaveCount(0);
  await expect.poll(() => count(page)).toBeGreaterThan(partial);
  await expect(page.locator(".pick-row strong").last()).toContainText("2026");
});

test("when no day of the span can be read, only the retry shows; Find days tries again", async ({ page }) => {
  let broken = true;
  await page.route("**/datapack/en-utc8/years/2025.json.gz", (route) => (broken ? route.fulfill({ status: 503, body: "" }) : route.continue()));
  await openFinder(page);
  await activity(page, "Wedding").click();
  await page.locator(".pick-go").click();
  await expect(page.getByRole("status").filter({ hasText: "Try again" })).toBeVisible();
  await expect(found(page)).toHaveCount(0);
  broken = false;
  await page.locator(".pick-go").click();
  await expect(found(page)).toHaveText(/\d+ days? found/);
});

test("a choice changed during a scan gives results and a label that agree", async ({ page }) => {
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route("**/datapack/en-utc8/years/2026.json.gz", async (route) => {
    await held;
    await route.continue();
  });
  await openFinder(page);
  await page.getByRole("radio", { name: "1 year" }).click();
  await activity(page, "Wedding").click();
  await page.locator(".pick-go").click();
  await expect(page.locator(".pick-progress")).toBeVisible();
  await activity(page, "Travel").click();
  release();
  await expect(found(page)).toBeVisible();
  await expect(page.getByText("Favourable for: Wedding, Travel")).toBeVisible();
});

test.describe("holiday notice", () => {
  test.use({ now: "2027-06-01T10:00:00+08:00" });
  test("a year span into 2028 says that year's holidays are not announced", async ({ page }) => {
    await openFinder(page);
    await page.getByRole("radio", { name: "1 year" }).click();
    await activity(page, "Travel").click();
    await page.locator(".pick-go").click();
    await expect(page.getByText("The 2028 holiday schedule has not been announced yet, so days in 2028 are not marked.")).toBeVisible();
  });
});
