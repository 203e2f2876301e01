/**
 * The first sync of 5,000 events and 2,000 reminders against the stand-in,
 * in the journeys' browser: the run's time, the bytes sent and received, the
 * stored size of the shadow; then the same for the idle run that follows.
 * A run that does not end in "Last sync" is reported as FAILED, with no figures.
 *   node tests/e2e/build-page.mjs && npx playwright test -c bench/playwright.bench.config.ts syncFirstRun
 */
import { expect, test, type Page } from "@playwright/test";
import { EVENTS_KEY, REMINDERS_KEY } from "../web/schedule/stores";
import { SHADOW_META_STORE, SHADOW_RECORDS_STORE, SYNC_DB_NAME } from "../web/account/sync/syncShadowDatabase";
import { createAccount, newEmail, openDevice, statusLine } from "../tests/e2e/syncJourney";
import { benchFailed, printBench } from "./benchLine";
import { makeEvents, makeReminders } from "./scheduleBenchData";

/** Bytes of the account requests between start and the end of `run`, and its time. */
async function measured(page: Page, name: string, run: () => Promise<void>): Promise<void> {
  const sizes: Promise<{ sent: number; received: number }>[] = [];
  const onFinished = (request: import("@playwright/test").Request) => {
    if (!request.url().includes("/api/v1/account/sync")) return;
    if (process.env.SYNC_BENCH_TRACE) console.log(request.method(), request.url().replace(/^.*account/, ""), request.postData()?.slice(0, 300));
    sizes.push(request.sizes().then((s) => ({ sent: s.requestBodySize + s.requestHeadersSize, received: s.responseBodySize + s.responseHeadersSize })));
  };
  page.on("requestfinished", onFinished);
  const start = Date.now();
  await run();
  const ms = Date.now() - start;
  page.off("requestfinished", onFinished);
  const status = (await statusLine(page).textContent()) ?? "";
  if (!/^Last sync · \d/.test(status)) benchFailed(name, `the run ended with "${status}"`);
  const all = await Promise.all(sizes);
  const sent = all.reduce((sum, s) => sum + s.sent, 0);
  const received = all.reduce((sum, s) => sum + s.received, 0);
  // The shadow's stored size: its entries in the indexed database, as JSON text.
  const shadow = await page.evaluate(
    ([name, stores]) =>
      new Promise<number>((resolve, reject) => {
        const opening = indexedDB.open(name);
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
          const tx = opening.result.transaction(stores, "readonly");
          const reads = stores.map((store) => tx.objectStore(store).getAll());
          tx.oncomplete = () => {
            opening.result.close();
            resolve(reads.reduce((sum, read) => sum + JSON.stringify(read.result).length, 0));
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    [SYNC_DB_NAME, [SHADOW_META_STORE, SHADOW_RECORDS_STORE]] as const,
  );
  printBench(name, {
    ms,
    requests: all.length,
    sent_kib: Math.round(sent / 1024),
    received_kib: Math.round(received / 1024),
    shadow_kib: Math.round(shadow / 1024),
  });
}

test("first sync of 5,000 events and 2,000 reminders, then the idle run", async ({ browser, request }) => {
  test.setTimeout(600_000);
  const email = newEmail("bench");
  await createAccount(request, email);
  // The switch starts off, so the first run is the one that turning it on starts.
  const device = await openDevice(browser, request, email, "bench", {
    stored: {
      [EVENTS_KEY]: JSON.stringify(makeEvents(5000)),
      [REMINDERS_KEY]: JSON.stringify(makeReminders(2000)),
      "tidewell.sync.enabled.v1": "",
    },
  });
  const page = device.page;
  await page.getByRole("switch", { name: "Cloud backup & sync" }).click();
  const agree = page.getByRole("alertdialog").getByRole("button", { name: "Agree and turn on" });
  await measured(page, "sync first run (5,000 events + 2,000 reminders)", async () => {
    await agree.click();
    // Either end of the run: "Last sync", or an error, which `measured` reports as FAILED.
    await expect(statusLine(page).and(page.locator(".error")).or(statusLine(page).filter({ hasText: /^Last sync · \d/ })))
      .toBeVisible({ timeout: 600_000 });
  });
  await measured(page, "sync idle run after the first", () => device.syncNow());
});
