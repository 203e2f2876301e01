/** The page the browser benches start from. */
import type { Page } from "@playwright/test";
import { EVENTS_KEY, REMINDERS_KEY } from "../web/schedule/stores";
import { SETTINGS_KEY } from "../web/settings/appSettings";
import { fixPageClock } from "./browserTiming";
import { makeEvents, makeReminders } from "./scheduleBenchData";

/** A real user's records: the lists every record-heavy bench runs with. */
export const BENCH_RECORDS = { events: 5000, reminders: 2000 } as const;

/**
 * Opens the calendar on 2025-03-01 in English (Taiwan), with
 * scheduleBenchData's events and reminders in storage (BENCH_RECORDS unless
 * told), and waits for the calendar.
 */
export async function openWithBenchRecords(
  page: Page,
  records: { events: number; reminders: number } = BENCH_RECORDS,
): Promise<void> {
  await fixPageClock(page, "2025-03-01T10:00:00+08:00");
  await page.addInitScript(
    (entries) => {
      for (const [key, value] of entries) localStorage.setItem(key, value);
    },
    [
      [SETTINGS_KEY, JSON.stringify({ language: "en", region: "taiwan", followSystemLanguage: false })],
      [EVENTS_KEY, JSON.stringify(makeEvents(records.events))],
      [REMINDERS_KEY, JSON.stringify(makeReminders(records.reminders))],
    ] as [string, string][],
  );
  await page.goto("/");
  await page.locator(".cal").waitFor();
}
