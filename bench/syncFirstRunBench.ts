/**
 * The first sync of 5,000 events and 2,000 reminders against the stand-in,
 * in the journeys' browser: the run's time, the bytes sent and received, the
 * stored size of the shadow; then the same for the idle run that follows.
 * Reports figures only; nothing is asserted.
 *   node tests/e2e/build-page.mjs && npx playwright test -c bench/playwright.bench.config.ts syncFirstRunBench
 */
import { test, type Page } from "@playwright/test";
import { EVENTS_KEY, REMINDERS_KEY } from "../web/schedule/stores";
import { createAccount, newEmail, openDevice } from "../tests/e2e/syncJourney";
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
  const all = await Promise.all(sizes);
  const sent = all.reduce((sum, s) => sum + s.sent, 0);
  const received = all.reduce((sum, s) => sum + s.received, 0);
  const shadow = await page.evaluate(() => localStorage.getItem("tidewell.sync.shadow.v1")?.length ?? 0);
  console.log(
    `${name}: ${ms} ms, ${all.length} requests, ${(sent / 1024).toFixed(0)} KiB sent, ${(received / 1024).toFixed(0)} KiB received, shadow ${(shadow / 1024).toFixed(0)} KiB stored`,
  );
}

test("first sync of 5,000 events and 2,000 reminders, then the idle run", async ({ browser, request }) => {
  test.setTimeout(600_000);
  const email = newEmail("bench");
  await createAccount(request, email);
  const device = await openDevice(browser, request, email, "bench", {
    stored: { [EVENTS_KEY]: JSON.stringify(makeEvents(5000)), [REMINDERS_KEY]: JSON.stringify(makeReminders(2000)) },
  });
  await measured(device.page, "first sync (7,000 records)", () => device.syncNow());
  await measured(device.page, "idle run", () => device.syncNow());
});
