/** The extra holiday regions the settings screen offers besides the primary region. */
import { HOLIDAY_REGIONS, type HolidayRegion } from "../../holidays/holidayRegions";

/** How many extra regions may be chosen. */
export const MAX_EXTRA_HOLIDAY_REGIONS = 3;

/** The pills: every region but the primary one, in the list's order. */
export function extraRegionChoices(primary: HolidayRegion | undefined): HolidayRegion[] {
  return HOLIDAY_REGIONS.filter((code) => code !== primary);
}

/**
 * The stored list after a click on `code`: a chosen code is removed; another
 * is appended. A stored code that has become the primary region is not shown
 * and does not count toward the limit, so it is the first to go when a new
 * choice would make a fourth.
 */
export function toggleExtraRegion(
  stored: readonly string[],
  code: HolidayRegion,
  primary: HolidayRegion | undefined,
): string[] {
  if (stored.includes(code)) return stored.filter((c) => c !== code);
  const kept = stored.length >= MAX_EXTRA_HOLIDAY_REGIONS ? stored.filter((c) => c !== primary) : [...stored];
  return [...kept, code].slice(0, MAX_EXTRA_HOLIDAY_REGIONS);
}

/** The chosen codes that count toward the limit (the ones shown as pills). */
export function countedExtraRegions(stored: readonly string[], primary: HolidayRegion | undefined): number {
  return stored.filter((code) => code !== primary).length;
}
