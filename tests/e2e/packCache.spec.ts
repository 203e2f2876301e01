import { MARCH_1_2025, cellLabel, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";

test.use({ now: MARCH_1_2025, storedSettings: settingsFor("en", "taiwan") });

const YEAR_2025 = "**/datapack/en-utc8/years/2025.json.gz";
const STRINGS = "en-utc8/strings.json.gz";

/** The cached bytes of a data-pack path in the page's database, or null. */
function cachedFile(page: import("@playwright/test").Page, path: string) {
  return page.evaluate(async (key) => {
    const db = await new Promise<IDBDatabase>((resolve, reject) => {
      const open = indexedDB.open("tidewell-datapack");
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const value = await new Promise<unknown>((resolve, reject) => {
      const request = db.transaction("files").objectStore("files").get(key);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    db.close();
    return value instanceof Uint8Array ? [...value.subarray(0, 2)] : null;
  }, path);
}

test("a captive portal's page and a cut-off body for a year file are never kept: the next load heals", async ({ page }) => {
  let answer: "portal" | "cut-off" = "portal";
  await page.route(YEAR_2025, async (route) => {
    if (answer === "portal") {
      return route.fulfill({ contentType: "text/html", body: "<!doctype html><title>Sign in to the network</title>" });
    }
    // A request the page gives up during a reload may end before its answer.
    const whole = await route.fetch().then((answer) => answer.body(), () => null);
    if (!whole) return;
    await route
      .fulfill({ contentType: "application/octet-stream", body: whole.subarray(0, whole.length - 40) })
      .catch(() => undefined);
  });
  await page.goto("/");
  await expect(page.locator(".cal .grid > .cell")).toHaveCount(42);
  await expect(cellLabel(page, 5)).toHaveText("");
  answer = "cut-off";
  await page.reload();
  await expect(page.locator(".cal .grid > .cell")).toHaveCount(42);
  await expect(cellLabel(page, 5)).toHaveText("");
  expect(await cachedFile(page, "en-utc8/years/2025.json.gz")).toBeNull();

  // A healthy service: the year shows, and is kept for the loads after.
  // Waits for an answer still being cut off (the prefetch may ask too).
  await page.unrouteAll({ behavior: "wait" });
  await page.reload();
  await expect(cellLabel(page, 5)).not.toHaveText("");
  await expect.poll(() => cachedFile(page, "en-utc8/years/2025.json.gz")).toEqual([0x1f, 0x8b]);
  await page.route(YEAR_2025, (route) => route.abort());
  await page.reload();
  await expect(cellLabel(page, 5)).not.toHaveText("");
});

test("a string table that no longer decodes is dropped, so Try again succeeds once the service answers", async ({ page }) => {
  await page.goto("/");
  await expect(cellLabel(page, 5)).not.toHaveText("");
  await expect.poll(() => cachedFile(page, STRINGS)).toEqual([0x1f, 0x8b]);
  await page.evaluate(async (key) => {
    const open = indexedDB.open("tidewell-datapack");
    const db = await new Promise<IDBDatabase>((resolve) => (open.onsuccess = () => resolve(open.result)));
    const tx = db.transaction("files", "readwrite");
    tx.objectStore("files").put(new TextEncoder().encode("garbage"), key);
    await new Promise((done) => (tx.oncomplete = done));
    db.close();
  }, STRINGS);

  await page.route(`**/datapack/${STRINGS}`, (route) => route.fulfill({ status: 503, body: "" }));
  await page.reload();
  const retry = page.getByRole("button", { name: "Try again" });
  await expect(retry).toBeVisible();
  await page.unroute(`**/datapack/${STRINGS}`);
  await retry.click();
  await expect(cellLabel(page, 5)).not.toHaveText("");
});

test("at start each pack file is requested once, the current year's too", async ({ page }) => {
  const requests = new Map<string, number>();
  page.on("request", (request) => {
    const path = new URL(request.url()).pathname;
    if (path.startsWith("/datapack/")) requests.set(path, (requests.get(path) ?? 0) + 1);
  });
  await page.goto("/");
  await expect(cellLabel(page, 5)).not.toHaveText("");
  // The prefetch has fetched the years around this one meanwhile.
  await expect.poll(() => requests.size).toBeGreaterThan(5);
  expect(requests.get("/datapack/en-utc8/years/2025.json.gz")).toBe(1);
  expect([...requests].filter(([, count]) => count > 1)).toEqual([]);
});

test("with everything cached, a hanging index request does not hold the labels back", async ({ page }) => {
  await page.goto("/");
  await expect(cellLabel(page, 5)).not.toHaveText("");
  await expect.poll(() => cachedFile(page, "en-utc8/years/2025.json.gz")).toEqual([0x1f, 0x8b]);
  // Never answered: only the page's own patience ends the wait.
  await page.route("**/datapack/index.json", () => undefined);
  await page.reload();
  await expect(cellLabel(page, 5)).not.toHaveText("");
});
