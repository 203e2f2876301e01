// A reminder's notification reaches the desktop host once, when the clock passes its time, and never again.
import { REMINDERS_KEY } from "../../web/schedule/stores";
import { FIRED_NOTIFICATIONS_KEY } from "../../web/schedule/notifications/firedKeys";
import { expect, test } from "./fixtures";

const reminder = {
  id: "6B1F4E2A-0C3D-4E5F-8A9B-1C2D3E4F5A6B",
  kind: "birthday",
  title: "Mum's birthday",
  usesLunarCalendar: false,
  lunarMonth: null,
  lunarDay: null,
  isLeapMonth: false,
  leapFallback: "sameDayInNormalMonth",
  shortMonthFallback: "lastDayOfMonth",
  gregorianAnchor: "1958-03-15",
  leadDays: 0,
  // 09:30, a minute after the clock.
  triggerTimeMinutes: 570,
  isEnabled: true,
};

test.describe("reminder notifications", () => {
  test.use({ hostBridge: {}, clockMode: "controlled", now: "2026-03-15T09:29:00+08:00" });

  test("a reminder due in a minute is shown once when the clock passes it, and not again after a reload", async ({ page, host }) => {
    await page.addInitScript(
      ({ key, value }) => {
        if (localStorage.getItem(key) === null) localStorage.setItem(key, value);
      },
      { key: REMINDERS_KEY, value: JSON.stringify([reminder]) },
    );
    // What the shell's duty does at start, with the stored reminders and no lunar table.
    const plan = () =>
      page.evaluate(() => {
        const hooks = window.tidewellTest!;
        const language = hooks.getSettings().language;
        return hooks.scheduleNotifications(hooks.reminderStore.get(), null, (day) => hooks.formatDateWithWeekday(language, day));
      });
    const notified = () => host!.callsOf("plugin:notification|notify");

    await page.goto("/");
    await plan();
    await page.clock.runFor(30_000);
    expect(await notified()).toEqual([]);
    await page.clock.runFor(30_000);
    expect(await notified()).toEqual([{ options: { body: "Mar 15, 2026 · Sun", title: "Mum's birthday" } }]);
    await page.clock.runFor(5 * 60_000);
    expect(await notified()).toHaveLength(1);
    expect(await page.evaluate((key) => localStorage.getItem(key), FIRED_NOTIFICATIONS_KEY)).toBe(
      JSON.stringify([`${reminder.id}@2026-03-15`]),
    );

    await page.reload();
    await plan();
    await page.clock.runFor(2 * 60_000);
    expect(await notified()).toEqual([]);
  });
});
