/**
 * A heavy user's records (5,000 events and 2,000 reminders, about 2.5 M
 * characters of local storage, and as many as it holds) sync to the end
 * against the stand-in: the shadow, about twice their size, lives in the
 * page's indexed database, so nothing is refused. The next run and the first
 * run of the program's next start send nothing and pull one page. Records
 * that local storage cannot hold are refused with a message, and nothing
 * stored is lost.
 */
import type { APIRequestContext, Browser, Page } from "@playwright/test";
import type { ReminderRule } from "../../web/schedule/reminderRule";
import { EVENTS_KEY, REMINDERS_KEY } from "../../web/schedule/stores";
import { expect, test } from "./fixtures";
import { API, createAccount, event, eventId, newEmail, openDevice, rawPush, serviceRecords, stampedEvent, statusLine, type Device } from "./syncJourney";

const LAST_SYNC = /^Last sync · \d/;

const appointment = (n: number) =>
  event(eventId(n), { title: `Appointment ${n}`, start: "2026-03-05", end: "2026-03-05", alarmOffsetMinutes: 15, notes: "Bring the papers", location: "Clinic" });

const reminder = (n: number): ReminderRule => ({
  id: `5E6F7081-92A3-44B5-86C7-${String(n).padStart(12, "0")}`,
  kind: "birthday",
  title: `Birthday ${n}`,
  usesLunarCalendar: n % 2 === 0,
  lunarMonth: 1 + (n % 12),
  lunarDay: 1 + (n % 29),
  isLeapMonth: false,
  leapFallback: "sameDayInNormalMonth",
  shortMonthFallback: "lastDayOfMonth",
  gregorianAnchor: "1960-05-04",
  leadDays: 1,
  triggerTimeMinutes: 540,
  isEnabled: true,
});

/** A device of a new account holding the records, after the first run that turning sync on started. */
async function heavyDevice(browser: Browser, request: APIRequestContext, events: number, reminders: number): Promise<{ device: Device; email: string; token: string }> {
  const email = newEmail("heavy");
  const token = await createAccount(request, email);
  const device = await openDevice(browser, request, email, "heavy", {
    stored: {
      [EVENTS_KEY]: JSON.stringify(Array.from({ length: events }, (_, n) => appointment(n))),
      [REMINDERS_KEY]: JSON.stringify(Array.from({ length: reminders }, (_, n) => reminder(n))),
      // The switch starts off: the first run is the one the user's consent starts.
      "tidewell.sync.enabled.v1": "",
    },
  });
  const page = device.page;
  await page.getByRole("switch", { name: "Cloud backup & sync" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Agree and turn on" }).click();
  await expect(statusLine(page)).toHaveText(/^Last sync · \d|Could not/, { timeout: 120_000 });
  await expect(statusLine(page)).toHaveText(LAST_SYNC);
  return { device, email, token };
}

/** What local storage holds: the events (without their change times), the reminder count, and whether a shadow is there. */
const storedState = (page: Page) =>
  page.evaluate(
    ([eventsKey, remindersKey]) => ({
      shadow: localStorage.getItem("tidewell.sync.shadow.v1") !== null,
      events: (JSON.parse(localStorage.getItem(eventsKey!) ?? "[]") as { _mtime?: number }[]).map(({ _mtime, ...content }) => content),
      reminders: (JSON.parse(localStorage.getItem(remindersKey!) ?? "[]") as unknown[]).length,
    }),
    [EVENTS_KEY, REMINDERS_KEY],
  );

/** The sync requests the page sends from now on, as "POST" or the pull's cursor. */
function watchSync(page: Page): string[] {
  const seen: string[] = [];
  page.on("request", (sent) => {
    const url = sent.url();
    if (url.endsWith(`${API}/sync`) && sent.method() === "POST") seen.push("POST");
    else if (url.includes(`${API}/sync?since=`)) seen.push(`since=${url.split("since=")[1]}`);
  });
  return seen;
}

/** Events and reminders of a user. */
const USERS: readonly (readonly [number, number])[] = [
  [5000, 2000],
  // Near what local storage holds of records this size: 4.6 M of its 5.24 M characters.
  [11_000, 2000],
];

for (const [eventCount, reminderCount] of USERS) {
  test(`${eventCount} events and ${reminderCount} reminders sync to the end; the next run and the next start pull one page`, async ({ browser, request }) => {
    test.setTimeout(300_000);
    const { device, email } = await heavyDevice(browser, request, eventCount, reminderCount);
    const page = device.page;
    expect((await serviceRecords(request, email)).length).toBe(eventCount + reminderCount);
    // The shadow is nowhere in local storage, which still holds every record.
    expect(await storedState(page)).toMatchObject({ shadow: false, events: { length: eventCount }, reminders: reminderCount });

    const requests = watchSync(page);
    await device.syncNow();
    await expect(statusLine(page)).toHaveText(LAST_SYNC);
    expect(requests).toEqual([expect.stringMatching(/^since=\d+$/)]);
    const cursor = Number(requests[0]!.split("=")[1]);
    expect(cursor).toBeGreaterThanOrEqual(eventCount + reminderCount);

    // The program starts again: the run at start reads the shadow back from the database.
    requests.length = 0;
    await page.reload();
    await page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name: "More" }).click();
    await expect(statusLine(page)).toHaveText(LAST_SYNC, { timeout: 60_000 });
    expect(requests).toEqual([`since=${cursor}`]);
  });
}

test("records from elsewhere that local storage cannot hold are refused with a message, lose nothing stored, and come in once the user makes room", async ({ browser, request }) => {
  test.setTimeout(300_000);
  const { device, email, token } = await heavyDevice(browser, request, 11_000, 2000);
  const page = device.page;
  const before = await storedState(page);
  // Another device of the account adds 2,000 events: more than the room left.
  const t = Date.now();
  const added = Array.from({ length: 2000 }, (_, n) => ({ kind: "event", id: eventId(50_000 + n), fields: stampedEvent(eventId(50_000 + n), t, { title: `From the phone ${n}` }) }));
  for (let first = 0; first < added.length; first += 200) await rawPush(request, token, added.slice(first, first + 200));

  await device.syncNow();
  await expect(statusLine(page)).toHaveText("Could not save just now. Please try again.");
  // The pages that fitted came in; every record stored before is there as it was.
  const after = await storedState(page);
  expect(after.events.slice(0, 11_000)).toEqual(before.events);
  expect(after.events.length).toBeLessThan(13_000);
  expect(after.reminders).toBe(2000);
  // Nothing went back to the service for the records this device could not take in.
  const onService = await serviceRecords(request, email);
  expect(onService.filter((record) => record.deleted)).toEqual([]);
  expect(onService).toHaveLength(11_000 + 2000 + 2000);

  // The user deletes 3,000 old events; the next run sends those deletions and takes the 2,000 in.
  await device.setEvents((await device.events()).slice(3000));
  await device.syncNow();
  await expect(statusLine(page)).toHaveText(LAST_SYNC);
  expect(await storedState(page)).toMatchObject({ shadow: false, events: { length: 8000 + 2000 }, reminders: 2000 });
  expect((await serviceRecords(request, email)).filter((record) => record.deleted)).toHaveLength(3000);
});
