// The shell plans notifications by itself: reminders, event alarms and solar-term notices
// reach the desktop host once, when the clock passes them, and never again.
import type { Page } from "@playwright/test";
import { REMINDERS_KEY } from "../../web/schedule/stores";
import type { ScheduleEvent } from "../../web/schedule/scheduleEvent";
import type { ReminderRule } from "../../web/schedule/reminderRule";
import { expect, test } from "./fixtures";
import type { FakeHost } from "./fakeHost";

const reminder = (id: string, title: string, triggerTimeMinutes: number): ReminderRule => ({
  id,
  kind: "birthday",
  title,
  usesLunarCalendar: false,
  lunarMonth: null,
  lunarDay: null,
  isLeapMonth: false,
  leapFallback: "sameDayInNormalMonth",
  shortMonthFallback: "lastDayOfMonth",
  gregorianAnchor: "1958-03-15",
  leadDays: 0,
  triggerTimeMinutes,
  isEnabled: true,
});

const MUM = reminder("6B1F4E2A-0C3D-4E5F-8A9B-1C2D3E4F5A6B", "Mum's birthday", 570); // 09:30
const DELETED = reminder("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D", "Deleted at once", 571);

const notified = async (host: FakeHost) =>
  ((await host.callsOf("plugin:notification|notify")) as { options: { title: string; body: string } }[]).map(
    ({ options }) => [options.title, options.body],
  );

/** Moves the page's clock on by `minutes`, a minute at a time so every check runs. */
async function runMinutes(page: Page, minutes: number) {
  for (let i = 0; i < minutes; i++) await page.clock.runFor(60_000);
}

test.describe("reminder notifications", () => {
  test.use({ hostBridge: {}, clockMode: "controlled", now: "2026-03-15T09:29:00+08:00" });

  test("fire once when due, also one added later, never one deleted at start, and not again after a reload", async ({ page, host }) => {
    await page.addInitScript(
      ({ key, value }) => {
        if (localStorage.getItem(key) === null) localStorage.setItem(key, value);
      },
      { key: REMINDERS_KEY, value: JSON.stringify([MUM, DELETED]) },
    );
    await page.goto("/");
    await page.evaluate(
      ({ id, added }) => {
        const { reminderStore } = window.tidewellTest!;
        reminderStore.set([...reminderStore.get().filter((r) => r.id !== id), added]);
      },
      { id: DELETED.id, added: reminder("1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D", "Added later", 571) },
    );
    await runMinutes(page, 4);
    expect(await notified(host!)).toEqual([
      ["Mum's birthday", "Mar 15, 2026 · Sun"],
      ["Added later", "Mar 15, 2026 · Sun"],
    ]);

    await page.reload();
    await runMinutes(page, 3);
    expect(await notified(host!)).toEqual([]);
  });
});

test.describe("event alarms", () => {
  test.use({ hostBridge: {}, clockMode: "controlled", now: "2026-03-15T09:29:00+08:00" });

  test("of a daily event fire every day while the program runs, through the hourly planning", async ({ page, host }) => {
    const event: ScheduleEvent = {
      id: "7C6B5A4D-3E2F-4A1B-9C8D-7E6F5A4B3C2D",
      source: "local",
      title: "Stand-up",
      start: "2026-03-15",
      end: "2026-03-15",
      recurrence: "daily",
      excludedDates: [],
      repeatUntil: null,
      category: "work",
      isAllDay: false,
      startMinutes: 600,
      endMinutes: 615,
      timeZoneID: "Asia/Taipei",
      alarmOffsetMinutes: 0,
    };
    await page.goto("/");
    await page.evaluate((record) => window.tidewellTest!.eventStore.set([record]), event);
    for (let hour = 0; hour < 74; hour++) await page.clock.runFor(3_600_000);
    expect(await notified(host!)).toEqual(
      ["Mar 15, 2026 · Sun", "Mar 16, 2026 · Mon", "Mar 17, 2026 · Tue", "Mar 18, 2026 · Wed"].map((day) => [
        "Stand-up",
        `10:00 · ${day}`,
      ]),
    );
  });
});

test.describe("solar-term notices", () => {
  test.use({
    hostBridge: {},
    clockMode: "controlled",
    now: "2026-03-20T08:59:00+08:00",
    storedSettings: { language: "en", followSystemLanguage: false, solarTermAlerts: true },
  });

  test("fire at the trigger time of the term's day", async ({ page, host }) => {
    await page.goto("/");
    // The terms come from the service's data pack: the year's term on the calendar says it has
    // loaded. Not network idle: the prefetch of every other year keeps the network busy for long.
    await expect(page.getByText("Spring Equinox").first()).toBeVisible();
    await runMinutes(page, 2);
    expect((await notified(host!)).map(([title]) => title)).toEqual(["Solar term · Spring Equinox"]);
  });
});
