/** The page the browser benches start from. */
import type { Page } from "@playwright/test";
import { EVENTS_KEY, REMINDERS_KEY } from "../web/schedule/stores";
import { SETTINGS_KEY } from "../web/settings/appSettings";
import { makeEvents, makeReminders } from "./scheduleBenchData";

/**
 * Opens the calendar on 2025-03-01 in English (Taiwan), with scheduleBenchData's
 * 5,000 events and 2,000 reminders in storage, and waits for the calendar.
 */
export async function openWithBenchRecords(page: Page): Promise<void> {
  await page.clock.setFixedTime("2025-03-01T10:00:00+08:00");
  await page.addInitScript(
    (entries) => {
      for (const [key, value] of entries) localStorage.setItem(key, value);
    },
    [
      [SETTINGS_KEY, JSON.stringify({ language: "en", region: "taiwan", followSystemLanguage: false })],
      [EVENTS_KEY, JSON.stringify(makeEvents(5000))],
      [REMINDERS_KEY, JSON.stringify(makeReminders(2000))],
    ] as [string, string][],
  );
  await page.goto("/");
  await page.locator(".cal").waitFor();
}
