/**
 * Two devices on one account: two browser contexts against the journeys'
 * stand-in, each signed in with its own token, and a third client that sends
 * raw requests. Converged means both devices and the service agree and one
 * more run on each sends nothing.
 */
import type { APIRequestContext, Browser } from "@playwright/test";
import { test, expect } from "./fixtures";
import {
  createAccount,
  event,
  eventId,
  flat,
  newEmail,
  openDevice,
  rawPush,
  serviceRecords,
  signInToken,
  stampedEvent,
  statusLine,
  syncNowButton,
  type Device,
} from "./syncJourney";

// Each device signs in (a password hash on the service) and each journey runs many syncs:
// on a busy machine that takes well over the default half-minute.
test.describe.configure({ timeout: 120_000 });

const EVENTS_KEY = "tidewell.events.v1";
const BASELINE_KEY = "tidewell.sync.baseline.v1";

async function expectConverged(a: Device, b: Device, live: Record<string, string>) {
  for (const device of [a, b]) {
    const posts = device.posts();
    await device.syncNow();
    expect(device.posts()).toBe(posts);
    expect(Object.fromEntries((await device.events()).map((e) => [e.id, e.title]))).toEqual(live);
  }
}

/** Devices A and B of a new account, both holding the event "Tea" that A made. */
async function twoDevicesWithTea(browser: Browser, request: APIRequestContext, email: string): Promise<[Device, Device]> {
  await createAccount(request, email);
  const a = await openDevice(browser, request, email, "A");
  const b = await openDevice(browser, request, email, "B");
  await a.setEvents([event(eventId(1), { title: "Tea" })]);
  await a.syncNow();
  await b.syncNow();
  return [a, b];
}

test.describe("two devices on one account", () => {
  test("create, edit and delete on A reach B; one more run sends nothing", async ({ browser, request }) => {
    const email = newEmail("converge");
    await createAccount(request, email);
    const a = await openDevice(browser, request, email, "A");
    const b = await openDevice(browser, request, email, "B");

    await a.setEvents([event(eventId(1), { title: "Tea" }), event(eventId(2), { title: "Walk" })]);
    await a.syncNow();
    await b.syncNow();
    expect((await b.events()).map((e) => e.title)).toEqual(["Tea", "Walk"]);

    await a.setEvents([{ ...(await a.events())[0]!, title: "Green tea" }]);
    await a.syncNow();
    await b.syncNow();
    await expectConverged(a, b, { [eventId(1)]: "Green tea" });
    const records = await serviceRecords(request, email);
    expect(records.find((r) => r.id === eventId(2))!.deleted).toBe(true);
    expect(flat(records.find((r) => r.id === eventId(1))).title).toBe("Green tea");
  });

  test("A's title and B's notes of one event both survive everywhere", async ({ browser, request }) => {
    const email = newEmail("fields");
    const [a, b] = await twoDevicesWithTea(browser, request, email);

    await a.setEvents([{ ...(await a.events())[0]!, title: "Tea at four" }]);
    await b.setEvents([{ ...(await b.events())[0]!, notes: "bring cake" }]);
    await a.syncNow();
    await b.syncNow();
    await a.syncNow();
    for (const device of [a, b]) expect((await device.events())[0]).toMatchObject({ title: "Tea at four", notes: "bring cake" });
    expect(flat((await serviceRecords(request, email))[0])).toMatchObject({ title: "Tea at four", notes: "bring cake" });
    await expectConverged(a, b, { [eventId(1)]: "Tea at four" });
  });

  test("a record B could not read is never deleted on the service; the section says why", async ({ browser, request }) => {
    const email = newEmail("degraded");
    await createAccount(request, email);
    const a = await openDevice(browser, request, email, "A");
    await a.setEvents([event(eventId(1)), event(eventId(2))]);
    await a.syncNow();
    // B holds both records, one of them unreadable, and the baseline of an earlier run that saw both
    // (its shadow, in the indexed database, stayed behind: B rebuilds it from the service).
    const b0 = await openDevice(browser, request, email, "B0");
    await b0.syncNow();
    const stored = await b0.page.evaluate((key) => JSON.parse(localStorage.getItem(key)!), EVENTS_KEY);
    const baseline = await b0.page.evaluate((key) => localStorage.getItem(key)!, BASELINE_KEY);
    const b = await openDevice(browser, request, email, "B", {
      stored: { [EVENTS_KEY]: JSON.stringify([stored[0], { title: "no id" }]), [BASELINE_KEY]: baseline },
    });
    await b.syncNow();
    expect((await serviceRecords(request, email)).every((r) => !r.deleted)).toBe(true);
    await expect(b.page.getByText("Some saved items could not be read")).toBeVisible();
  });

  test("a record B refuses leaves B and the service as they were until the third client fixes it", async ({ browser, request }) => {
    const email = newEmail("refused");
    const third = await createAccount(request, email);
    const b = await openDevice(browser, request, email, "B");
    await b.setEvents([event(eventId(1), { title: "Mine" })]);
    await b.syncNow();
    const stamp = Date.now() + 3_600_000;
    await rawPush(request, third, [
      { kind: "event", id: eventId(1), fields: { startMinutes: { v: 1440, t: stamp } } },
      { kind: "event", id: eventId(2), fields: stampedEvent(eventId(2), stamp, { timeZoneID: "Mars/Base" }) },
    ]);
    const before = await serviceRecords(request, email);
    await b.syncNow();
    await b.syncNow();
    await expect(statusLine(b.page)).toHaveText("Some changes from the cloud could not be applied on this device.");
    expect(await serviceRecords(request, email)).toEqual(before);
    expect((await b.events()).map((e) => [e.id, e.startMinutes])).toEqual([[eventId(1), 540]]);

    await rawPush(request, third, [
      { kind: "event", id: eventId(1), fields: { startMinutes: { v: 600, t: stamp + 1 } } },
      { kind: "event", id: eventId(2), fields: { timeZoneID: { v: "Asia/Tokyo", t: stamp + 1 } } },
    ]);
    await b.syncNow();
    await expect(statusLine(b.page)).toHaveText(/^Last sync · /);
    expect((await b.events()).map((e) => [e.id, e.startMinutes, e.timeZoneID])).toEqual([
      [eventId(1), 600, "Asia/Taipei"],
      [eventId(2), 540, "Asia/Tokyo"],
    ]);
  });

  test("an edit on A of a record the service spells in lower case reaches B as that one record", async ({ browser, request }) => {
    const email = newEmail("lower");
    const third = await createAccount(request, email);
    const a = await openDevice(browser, request, email, "A");
    const b = await openDevice(browser, request, email, "B");
    await rawPush(request, third, [{ kind: "event", id: "good3", fields: stampedEvent("good3", Date.now(), { title: "Tea" }) }]);
    await a.syncNow();
    await b.syncNow();
    expect((await a.events()).map((e) => e.id)).toEqual(["GOOD3"]);

    await a.setEvents([{ ...(await a.events())[0]!, title: "Green tea" }]);
    await a.syncNow();
    await b.syncNow();
    expect((await b.events()).map((e) => [e.id, e.title])).toEqual([["GOOD3", "Green tea"]]);
    const records = await serviceRecords(request, email);
    expect(records.map((r) => [r.id, flat(r).title])).toEqual([["good3", "Green tea"]]);
    await expectConverged(a, b, { GOOD3: "Green tea" });
  });

  test("B's edit made while its pull hangs is kept, and A's notes arrive", async ({ browser, request }) => {
    const email = newEmail("during");
    const [a, b] = await twoDevicesWithTea(browser, request, email);
    await a.setEvents([{ ...(await a.events())[0]!, notes: "from A" }]);
    await a.syncNow();

    let release!: () => void;
    const released = new Promise<void>((resolve) => (release = resolve));
    let held = false;
    await b.page.route("**/api/v1/account/sync?since=*", async (route) => {
      if (!held) {
        held = true;
        await released;
      }
      await route.continue();
    });
    await syncNowButton(b.page).click();
    await expect.poll(() => held).toBe(true);
    await b.setEvents([{ ...(await b.events())[0]!, title: "Tea with B" }]);
    release();
    await expect(syncNowButton(b.page)).toBeEnabled();
    await expect.poll(async () => (await b.events())[0]).toMatchObject({ title: "Tea with B", notes: "from A" });
    // The edit made during the run went out in the run that followed it.
    await expect.poll(async () => flat((await serviceRecords(request, email))[0]).title).toBe("Tea with B");
    await a.syncNow();
    expect((await a.events())[0]).toMatchObject({ title: "Tea with B", notes: "from A" });
  });
});

test("signing into another account turns sync off and asks again; Cancel sends nothing", async ({ browser, request }) => {
  const first = newEmail("owner");
  const second = newEmail("other");
  await createAccount(request, first);
  await createAccount(request, second);
  const a = await openDevice(browser, request, first, "A");
  await a.setEvents([event(eventId(1))]);
  await a.syncNow();
  const token = await signInToken(request, second, `DEVICE-A-${first}`);
  await a.page.evaluate((token) => localStorage.setItem("tidewell.account.v1", JSON.stringify({ token })), token);
  // The run the shell starts at once finds another account's shadow and asks before sending anything.
  await a.page.reload();
  await a.page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name: "More" }).click();
  await expect(a.page.locator(".page .group .muted")).toHaveText(second);
  const consent = a.page.getByRole("alertdialog", { name: "Turn on cloud backup?" });
  await expect(consent).toBeVisible();
  await expect(a.page.getByRole("switch", { name: "Cloud backup & sync" })).not.toBeChecked();
  await consent.getByRole("button", { name: "Cancel" }).click();
  await expect(consent).toBeHidden();
  expect(await serviceRecords(request, second)).toEqual([]);
});

test("the shell syncs 15 seconds after a change and again every 15 minutes", async ({ browser, request }) => {
  const email = newEmail("timers");
  const third = await createAccount(request, email);
  const a = await openDevice(browser, request, email, "A");
  await a.setEvents([event(eventId(1), { title: "Tea" })]);
  await a.page.clock.runFor(14_000);
  expect(a.posts()).toBe(0);
  await a.page.clock.runFor(1_000);
  await expect.poll(async () => (await serviceRecords(request, email)).map((r) => r.id)).toEqual([eventId(1)]);
  // The run pushed it and may still be pulling: a tick during a run starts nothing, so the clock moves once it has ended.
  await expect(syncNowButton(a.page)).toBeEnabled();

  await rawPush(request, third, [{ kind: "event", id: eventId(2), fields: stampedEvent(eventId(2), Date.now(), { title: "Walk" }) }]);
  await a.page.clock.runFor(900_000);
  await expect.poll(async () => (await a.events()).map((e) => e.title)).toEqual(["Tea", "Walk"]);
});

test.describe("time-outs", () => {
  test("a push that never answers ends after 20 s with the network failure, Sync now enabled", async ({ browser, request }) => {
    const email = newEmail("hang");
    await createAccount(request, email);
    const b = await openDevice(browser, request, email, "B");
    await b.setEvents([event(eventId(1))]);
    await b.page.route("**/api/v1/account/sync", () => {
      // Never answered.
    });
    await syncNowButton(b.page).click();
    await expect(syncNowButton(b.page)).toBeDisabled();
    await b.page.clock.runFor(20_000);
    await expect(statusLine(b.page)).toHaveText("Can’t reach the server. Check your connection and try again.");
    await expect(syncNowButton(b.page)).toBeEnabled();
  });
});

test("a failed pull page leaves the service's stamps as they are on the next run", async ({ browser, request }) => {
  const email = newEmail("page");
  const third = await createAccount(request, email);
  await request.post("/_test/account", { data: { email, pullPageSize: 2 } });
  const stamp = Date.now();
  await rawPush(request, third, [1, 2, 3, 4, 5].map((n) => ({ kind: "event", id: eventId(n), fields: stampedEvent(eventId(n), stamp) })));
  const before = await serviceRecords(request, email);
  // The run at start fails on its second page.
  let pulls = 0;
  const b = await openDevice(browser, request, email, "B", {
    beforeOpen: (page) =>
      page.route("**/api/v1/account/sync?since=*", async (route) => {
        pulls += 1;
        if (pulls === 2) await route.fulfill({ status: 500, contentType: "application/json", body: '{"detail":"boom"}' });
        else await route.continue();
      }),
  });
  await expect(statusLine(b.page)).toHaveText("The server is having trouble right now. Please try again later.");
  const posts = b.posts();
  await b.syncNow();
  expect(b.posts()).toBe(posts);
  expect((await b.events()).length).toBe(5);
  expect(await serviceRecords(request, email)).toEqual(before);
});
