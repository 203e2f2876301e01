/**
 * A heavy user's records (5,000 events and 2,000 reminders, about 2.5 M
 * characters of local storage, and as many as it holds) sync to the end
 * against the stand-in: the shadow, about twice their size, lives in the
 * page's indexed database, so nothing is refused. The next run and the first run of the program's next start send
 * nothing and pull one page.
 */
import type { Page } from "@playwright/test";
import type { ReminderRule } from "../../web/schedule/reminderRule";
import { EVENTS_KEY, REMINDERS_KEY } from "../../web/schedule/stores";
import { expect, test } from "./fixtures";
import { API, createAccount, event, eventId, newEmail, openDevice, serviceRecords, statusLine } from "./syncJourney";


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

for (const [EVENT_COUNT, REMINDER_COUNT] of USERS) {
  test(`${EVENT_COUNT} events and ${REMINDER_COUNT} reminders sync to the end; the next run and the next start pull one page`, async ({ browser, request }) => {
    test.setTimeout(300_000);
    const email = newEmail("heavy");
    await createAccount(request, email);
    const events = Array.from({ length: EVENT_COUNT }, (_, n) =>
      event(eventId(n), { title: `Appointment ${n}`, start: "2026-03-05", end: "2026-03-05", alarmOffsetMinutes: 15, notes: "Bring the papers", location: "Clinic" }),
    );
    const reminders = Array.from({ length: REMINDER_COUNT }, (_, n) => reminder(n));
    // The switch starts off: the first run is the one the user's consent starts.
    const device = await openDevice(browser, request, email, "heavy", {
      stored: { [EVENTS_KEY]: JSON.stringify(events), [REMINDERS_KEY]: JSON.stringify(reminders), "tidewell.sync.enabled.v1": "" },
    });
    const page = device.page;
    await page.getByRole("switch", { name: "Cloud backup & sync" }).click();
    await page.getByRole("alertdialog").getByRole("button", { name: "Agree and turn on" }).click();
    await expect(statusLine(page)).toHaveText(/^Last sync · \d|Could not/, { timeout: 120_000 });
    await expect(statusLine(page)).toHaveText(/^Last sync · \d/);
    expect((await serviceRecords(request, email)).length).toBe(EVENT_COUNT + REMINDER_COUNT);
    // The shadow is nowhere in local storage, which still holds every record.
    expect(
      await page.evaluate(([eventsKey, remindersKey]) => ({
        shadow: localStorage.getItem("tidewell.sync.shadow.v1"),
        events: (JSON.parse(localStorage.getItem(eventsKey!)!) as unknown[]).length,
        reminders: (JSON.parse(localStorage.getItem(remindersKey!)!) as unknown[]).length,
      }), [EVENTS_KEY, REMINDERS_KEY]),
    ).toEqual({ shadow: null, events: EVENT_COUNT, reminders: REMINDER_COUNT });

    const requests = watchSync(page);
    await device.syncNow();
    await expect(statusLine(page)).toHaveText(/^Last sync · \d/);
    expect(requests).toEqual([expect.stringMatching(/^since=\d+$/)]);
    const cursor = Number(requests[0]!.split("=")[1]);
    expect(cursor).toBeGreaterThanOrEqual(EVENT_COUNT + REMINDER_COUNT);

    // The program starts again: the run at start reads the shadow back from the database.
    requests.length = 0;
    await page.reload();
    await page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name: "More" }).click();
    await expect(statusLine(page)).toHaveText(/^Last sync · \d/, { timeout: 60_000 });
    expect(requests).toEqual([`since=${cursor}`]);
  });
}
