/** The holiday region codes and the limits every dataset is held to. */

/** The only region codes ever looked up; a dataset may hold others, which nothing asks for. */
export const HOLIDAY_REGIONS = [
  "CN", "HK", "TW", "MO", "JP", "KR", "SG", "MY", "US", "CA", "GB", "DE", "FR", "ES", "PT",
] as const;
export type HolidayRegion = (typeof HOLIDAY_REGIONS)[number];

export function isHolidayRegion(code: unknown): code is HolidayRegion {
  return (HOLIDAY_REGIONS as readonly unknown[]).includes(code);
}

/** The only dataset schema this program reads. */
export const HOLIDAY_SCHEMA = 1;

/** Regions whose governments move working days onto weekends to lengthen a holiday. */
export const MAKEUP_WORKDAY_REGIONS: readonly HolidayRegion[] = ["CN", "TW"];

/** The longest item, in days counted inclusively. */
export const MAX_HOLIDAY_SPAN_DAYS = 15;
