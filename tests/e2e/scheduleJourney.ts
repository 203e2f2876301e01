/** Shared steps of the schedule journeys: stored records, storage that refuses writes, and the screen's parts. */
import type { Page } from "@playwright/test";
import type { DayKey } from "../../web/calendar-core/dayKey";
import { formatDateWithWeekday } from "../../web/schedule/formatDateWithWeekday";
import type { ReminderRule } from "../../web/schedule/reminderRule";
import type { ScheduleEvent } from "../../web/schedule/scheduleEvent";
import { EVENTS_KEY, REMINDERS_KEY } from "../../web/schedule/stores";
import { sampleEvent, sampleRule } from "../../web/schedule/testSupport/sampleRecords";
import type { UiLanguage } from "../../web/words/languages";
import { translate } from "../../web/words/translate";
import { settingsFor } from "./calendarJourney";

export { EVENTS_KEY, REMINDERS_KEY };

/** 2025-03-01 10:00 in Taipei, region Taiwan. */
export const SCHEDULE_NOW = "2025-03-01T10:00:00+08:00";
export const scheduleSettings = (language: UiLanguage = "en") => settingsFor(language, "taiwan");

export const en = (key: Parameters<typeof translate>[1], params?: Record<string, unknown>) => translate("en", key, params);
export const day = (key: DayKey, language: UiLanguage = "en") => formatDateWithWeekday(language, key);

export const rule = (fields: Partial<ReminderRule>): ReminderRule =>
  sampleRule({ id: "6B1F4E2A-0C3D-4E5F-8A9B-1C2D3E4F5A6B", lunarMonth: null, lunarDay: null, gregorianAnchor: "1958-03-15", ...fields });

export const oneOff = (fields: Partial<ScheduleEvent> = {}): ScheduleEvent =>
  sampleEvent({ id: "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9", title: "Dentist", start: "2025-03-05", end: "2025-03-05", category: "personal", ...fields });

/** Records found in storage at the first start of the page. */
export async function storeRecords(page: Page, records: { events?: unknown[]; reminders?: unknown[] }): Promise<void> {
  await page.addInitScript(
    ({ entries }) => {
      for (const [key, value] of entries) if (localStorage.getItem(key) === null) localStorage.setItem(key, value);
    },
    {
      entries: [
        ...(records.events ? [[EVENTS_KEY, JSON.stringify(records.events)]] : []),
        ...(records.reminders ? [[REMINDERS_KEY, JSON.stringify(records.reminders)]] : []),
      ] as [string, string][],
    },
  );
}

/** From now on, writes of `key` throw as a full or locked storage does, until `allowWrites`. */
export async function refuseWrites(page: Page, key: string): Promise<void> {
  await page.evaluate((key) => {
    const holder = window as unknown as { __refused?: Set<string>; __setItem?: Storage["setItem"] };
    if (!holder.__refused) {
      holder.__refused = new Set();
      const original = Storage.prototype.setItem;
      holder.__setItem = original;
      Storage.prototype.setItem = function (this: Storage, name: string, value: string) {
        if (holder.__refused!.has(name)) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        original.call(this, name, value);
      };
    }
    holder.__refused.add(key);
  }, key);
}

export async function allowWrites(page: Page, key: string): Promise<void> {
  await page.evaluate((key) => (window as unknown as { __refused: Set<string> }).__refused.delete(key), key);
}

export const stored = <T>(page: Page, key: string): Promise<T[]> =>
  page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? "[]"), key);

export async function openSchedule(page: Page, language: UiLanguage = "en"): Promise<void> {
  await page.goto("/");
  await page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name: translate(language, "Host.Events") }).click();
  await page.locator(".sched-head").waitFor();
}

export const rows = (page: Page) => page.locator(".sched-row");
/** Each row as its title and its date text. */
export const rowTexts = (page: Page) =>
  rows(page).evaluateAll((buttons) =>
    buttons.map((b) => `${b.querySelector(".sched-main b")!.textContent} | ${b.querySelector(".sched-date")!.textContent}`),
  );
export const sheet = (page: Page) => page.getByRole("dialog");
export const issues = (page: Page) => sheet(page).locator(".issue");
