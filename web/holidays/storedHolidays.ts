/**
 * The holiday dataset kept in local storage: a downloaded dataset newer than
 * the built-in one, with the entity tag it came with and the time of the last
 * answer. Only this module and the refresh read or write these keys.
 */
import { builtInHolidays } from "./builtInHolidays";
import type { HolidayDataset } from "./holidayDataset";
import { acceptHolidayDataset } from "./holidayValidation";

/** The accepted downloaded dataset, written out again as JSON (not the bytes received). */
export const HOLIDAYS_KEY = "tidewell.holidays.v1";
/** The entity tag of the answer that brought the stored dataset, as the service sent it. */
export const HOLIDAYS_ETAG_KEY = "tidewell.holidays.etag";
/** Epoch milliseconds, in decimal, of the last answer with status 304 or 2xx. */
export const HOLIDAYS_LAST_CHECK_KEY = "tidewell.holidays.lastCheck";

/** The candidate when it is accepted and strictly newer than `current`; otherwise `current`. */
export function newerHolidayDataset(current: HolidayDataset, candidate: unknown): HolidayDataset {
  if (candidate === null) return current;
  const accepted = acceptHolidayDataset(candidate);
  return accepted !== null && accepted.version > current.version ? accepted : current;
}

/**
 * The dataset to start with: the stored one when it is accepted and newer than
 * the built-in snapshot, else the snapshot. A stored copy the snapshot makes
 * obsolete is removed; text that cannot be read as JSON is left alone.
 */
export function loadStoredHolidays(): HolidayDataset {
  let stored: unknown;
  try {
    const text = localStorage.getItem(HOLIDAYS_KEY);
    if (text === null) return builtInHolidays;
    stored = JSON.parse(text);
  } catch {
    return builtInHolidays;
  }
  const chosen = newerHolidayDataset(builtInHolidays, stored);
  if (chosen === builtInHolidays) {
    try {
      // The tag and the last-check time stay: the tag is only sent while downloaded data is in use.
      localStorage.removeItem(HOLIDAYS_KEY);
    } catch {
      // Storage unavailable: the snapshot serves all the same.
    }
  }
  return chosen;
}
