/**
 * A device whose sync database (the shadow, in the indexed database) is gone
 * or will not open when it starts, while its records in local storage stay.
 * A syncs R and D; B adds to R's notes; A, offline, renames R and deletes D;
 * then A starts again without its database. Whatever way it went, the service
 * and both devices end with A's title, B's notes and no D, and one more run
 * sends nothing.
 */
import { test, expect } from "./fixtures";
import {
  createAccount,
  event,
  eventId,
  expectSendsNothing,
  flat,
  newEmail,
  openDevice,
  openMore,
  serviceRecords,
  statusLine,
  syncNowButton,
  type Device,
} from "./syncJourney";

// Each device signs in (a password hash on the service) and each journey runs many syncs:
// on a busy machine that takes well over the default half-minute.
test.describe.configure({ timeout: 120_000 });

const R = eventId(1);
const D = eventId(2);
/** Set in the tab's session storage: the page's next loads find the sync database refusing to open. */
const FAIL_OPEN_FLAG = "journey.failSyncDatabase";
const LAST_SYNC = /^Last sync · \d/;

/** Loads A's page anew (a start of the program) and waits for the run it starts at once to end. */
async function restart(a: Device, status: RegExp | string): Promise<void> {
  await openMore(a.page);
  await expect(statusLine(a.page)).toHaveText(status);
  await expect(syncNowButton(a.page)).toBeEnabled();
}

const titlesAndNotes = async (device: Device) => (await device.events()).map((e) => [e.id, e.title, e.notes ?? null]);

for (const way of ["deleted", "failing to open"] as const) {
  test(`A's sync database ${way} when it starts: A's title, B's notes and no D everywhere`, async ({ browser, request }) => {
    const email = newEmail("shadowloss");
    await createAccount(request, email);
    const a = await openDevice(browser, request, email, "A");
    const b = await openDevice(browser, request, email, "B");
    await a.page.addInitScript((flag) => {
      if (!sessionStorage.getItem(flag)) return;
      const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (this: IDBFactory, name: string, version?: number) {
        if (name === "tidewell-sync") throw new DOMException("The database cannot be opened.", "UnknownError");
        return open.call(this, name, version);
      };
    }, FAIL_OPEN_FLAG);

    await a.setEvents([event(R, { title: "Dentist", notes: "bring card" }), event(D, { title: "Gym" })]);
    await a.syncNow();
    await b.syncNow();
    await b.setEvents((await b.events()).map((e) => (e.id === R ? { ...e, notes: "bring card AND X-rays" } : e)));
    await b.syncNow();
    // Offline on A: the page's clock stands still, so no timer starts a run.
    await a.setEvents([{ ...(await a.events()).find((e) => e.id === R)!, title: "Dentist 3pm" }]);

    if (way === "deleted") {
      await a.page.evaluate(
        () =>
          new Promise<void>((resolve, reject) => {
            const request = indexedDB.deleteDatabase("tidewell-sync");
            request.onsuccess = () => resolve();
            request.onerror = () => reject(request.error);
          }),
      );
      await restart(a, LAST_SYNC);
    } else {
      const before = await serviceRecords(request, email);
      const posts = a.posts();
      await a.page.evaluate((flag) => sessionStorage.setItem(flag, "1"), FAIL_OPEN_FLAG);
      const unavailable = "Can’t open this device’s sync storage, so nothing was synced. Your changes stay on this device.";
      await restart(a, unavailable);
      expect(a.posts()).toBe(posts);
      expect(await serviceRecords(request, email)).toEqual(before);
      expect(await titlesAndNotes(a)).toEqual([[R, "Dentist 3pm", "bring card"]]);
      // The next start opens it as it was.
      await a.page.evaluate((flag) => sessionStorage.removeItem(flag), FAIL_OPEN_FLAG);
      await restart(a, LAST_SYNC);
    }

    await b.syncNow();
    const records = await serviceRecords(request, email);
    expect(flat(records.find((r) => r.id === R))).toMatchObject({ title: "Dentist 3pm", notes: "bring card AND X-rays" });
    expect(records.find((r) => r.id === D)!.deleted).toBe(true);
    for (const device of [a, b]) expect(await titlesAndNotes(device)).toEqual([[R, "Dentist 3pm", "bring card AND X-rays"]]);
    await expectSendsNothing([a, b]);
  });
}
