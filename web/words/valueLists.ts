/**
 * The value lists of the settings record, each in the order of its choices on
 * the settings screen. Other modules (holidays, schedule) read them from here.
 */

export const regionKeys = [
  "taiwan",
  "hongKong",
  "macau",
  "mainland",
  "singapore",
  "malaysia",
  "japan",
  "korea",
  "overseas",
] as const;
export type RegionKey = (typeof regionKeys)[number];

export const THEMES = ["system", "inkwash", "almanac", "nightflight"] as const;
export type Theme = (typeof THEMES)[number];

export const TEXT_SIZES = ["standard", "large", "extraLarge"] as const;
export type TextSize = (typeof TEXT_SIZES)[number];

export const APP_ICONS = ["default", "inkwash", "almanac", "nightflight"] as const;
export type AppIcon = (typeof APP_ICONS)[number];

export const APPEARANCES = ["system", "light", "dark"] as const;
export type Appearance = (typeof APPEARANCES)[number];

export const FIRST_WEEKDAYS = ["system", "monday", "sunday"] as const;
export type FirstWeekday = (typeof FIRST_WEEKDAYS)[number];

/** Whole days of advance notice offered for reminders. */
export const LEAD_DAY_OPTIONS = [0, 1, 3, 7] as const;
export type LeadDays = (typeof LEAD_DAY_OPTIONS)[number];

/** Countries of the "overseas" region, each a holiday region code. */
export const OVERSEAS_COUNTRIES = ["US", "CA", "GB", "DE", "FR", "ES", "PT"] as const;
export type OverseasCountry = (typeof OVERSEAS_COUNTRIES)[number];

/** Whether a value is one of a list's values; narrows unknown input to the list's type. */
export function isOneOf<T>(list: readonly T[], value: unknown): value is T {
  return (list as readonly unknown[]).includes(value);
}
