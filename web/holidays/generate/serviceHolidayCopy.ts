/**
 * The stand-in service's default holiday dataset: the built-in snapshot with a
 * higher version, so a fresh program downloads, stores and installs it. The
 * service never imports front-end code; it compiles in a committed copy
 * (service/data/holidays.json) that exportServiceHolidays.ts writes.
 */
import { HOLIDAY_SNAPSHOT } from "../builtInHolidays";
import type { HolidayDataset } from "../holidayDataset";

/** One above the snapshot's 5. */
export const SERVICE_HOLIDAY_VERSION = 6;

export const SERVICE_HOLIDAYS_PATH = "service/data/holidays.json";

export function serviceHolidayDataset(): HolidayDataset {
  return { ...HOLIDAY_SNAPSHOT, version: SERVICE_HOLIDAY_VERSION };
}

/** The file's text: indented, so a change of the snapshot reads as a small diff. */
export function serviceHolidayJson(): string {
  return `${JSON.stringify(serviceHolidayDataset(), null, 2)}\n`;
}
