/**
 * Keeps the holiday data current from the service: at most one request a day,
 * conditional on the entity tag of the data in use, and a strictly newer
 * accepted dataset stored and installed without a restart. It never shows or
 * reports anything; every failure leaves the data in use as it was.
 */
import { fetchFromService } from "../calendar-core/serviceFetch";
import { builtInHolidays } from "./builtInHolidays";
import { buildHolidayIndex } from "./holidayIndex";
import { holidayIndex } from "./holidayStore";
import { acceptHolidayDataset } from "./holidayValidation";
import { HOLIDAYS_ETAG_KEY, HOLIDAYS_KEY, HOLIDAYS_LAST_CHECK_KEY } from "./storedHolidays";
import type { HolidayDataset } from "./holidayDataset";

export const HOLIDAYS_URL = `${__SERVICE_URL__}/api/v1/holidays?schema=1`;

/** After an answer of 304 or 2xx, the least time before the next request. */
export const HOLIDAY_CHECK_INTERVAL_MS = 24 * 3_600_000;

/** How often a refresh is attempted while the page runs; the daily gate stops most attempts early. */
export const HOLIDAY_REFRESH_PERIOD_MS = 6 * 3_600_000;

/** True while a refresh is under way: a timer tick meanwhile does nothing. */
let holidayRefreshRunning = false;

/**
 * Whether the daily gate lets a request through. A last check in the future
 * counts as due: a clock that was once set years ahead must not stop updates
 * until it gets there. Unreadable storage or a value that is no number never
 * holds the refresh back.
 */
function checkIsDue(now: number): boolean {
  let lastCheck: number;
  try {
    lastCheck = Number(localStorage.getItem(HOLIDAYS_LAST_CHECK_KEY) ?? 0);
  } catch {
    return true;
  }
  const elapsed = now - lastCheck;
  return !(elapsed >= 0 && elapsed < HOLIDAY_CHECK_INTERVAL_MS);
}

/** The tag to send: only while the data in use came from the service. */
function entityTagToSend(): string | null {
  if (holidayIndex.get().version <= builtInHolidays.version) return null;
  const tag = localStorage.getItem(HOLIDAYS_ETAG_KEY);
  return tag ? tag : null;
}

function recordCheck(now: number): void {
  try {
    localStorage.setItem(HOLIDAYS_LAST_CHECK_KEY, String(now));
  } catch {
    // Storage full or unavailable: the next tick simply asks again.
  }
}

function storeDataset(dataset: HolidayDataset, tag: string | null): void {
  try {
    localStorage.setItem(HOLIDAYS_KEY, JSON.stringify(dataset));
    // An answer without a tag keeps the one stored before.
    if (tag !== null) localStorage.setItem(HOLIDAYS_ETAG_KEY, tag);
  } catch {
    // The new data still serves this run; the next start falls back to what was stored.
  }
}

async function handleAnswer(response: Response): Promise<void> {
  const { status } = response;
  if (status !== 304 && (status < 200 || status > 299)) return;
  recordCheck(Date.now());
  if (status === 304) return;
  const dataset = acceptHolidayDataset(await response.json());
  if (dataset === null || dataset.version <= holidayIndex.get().version) return;
  storeDataset(dataset, response.headers.get("ETag"));
  holidayIndex.set(buildHolidayIndex(dataset));
}

/**
 * One refresh attempt. Resolves when it is over and never rejects. Every
 * request gives up after the service time-out, so a hung connection cannot
 * hold the single-flight flag for the rest of the run.
 */
export async function refreshHolidays(): Promise<void> {
  if (holidayRefreshRunning) return;
  if (!checkIsDue(Date.now())) return;
  holidayRefreshRunning = true;
  try {
    const tag = entityTagToSend();
    const init: RequestInit = tag === null ? {} : { headers: { "If-None-Match": tag } };
    await fetchFromService(HOLIDAYS_URL, init, handleAnswer);
  } catch {
    // Network errors, time-outs and unreadable bodies: the data in use stays.
  } finally {
    holidayRefreshRunning = false;
  }
}

/** Refreshes now and every 6 hours for the life of the page; called once, by the script's top level. */
export function startHolidayRefresh(): void {
  void refreshHolidays();
  setInterval(() => void refreshHolidays(), HOLIDAY_REFRESH_PERIOD_MS);
}
