/**
 * The settings record: its fields and defaults, and how it is read from local
 * storage at start. Nothing is migrated; a stored value of the wrong type or
 * outside its list counts as absent, so one bad value never breaks a screen.
 */
import { DEFAULT_DISPLAY_PREFS, WEEK_NUMBERINGS, type DisplayPrefs } from "../calendar-core/displayPrefs";
import { ASTRO_ALERT_KINDS, ASTRO_LEAD_DAYS, DEFAULT_ASTRO_ALERTS, type AstroAlertSettings } from "./astroAlertSettings";
import { isJsonObject } from "../shared/isJsonObject";
import {
  defaultRegionForLanguage,
  isUiLanguage,
  resolveLanguage,
  systemLanguageTag,
  type UiLanguage,
} from "../words/languages";
import {
  APP_ICONS,
  APPEARANCES,
  FIRST_WEEKDAYS,
  LEAD_DAY_OPTIONS,
  OVERSEAS_COUNTRIES,
  TEXT_SIZES,
  THEMES,
  isOneOf,
  regionKeys,
  type AppIcon,
  type Appearance,
  type FirstWeekday,
  type LeadDays,
  type OverseasCountry,
  type RegionKey,
  type TextSize,
  type Theme,
} from "../words/valueLists";

export const SETTINGS_KEY = "tidewell.settings.v1";

/** The user's settings, fields in stored order. A stored record's unknown fields ride along after them. */
export interface AppSettings {
  readonly language: UiLanguage;
  readonly region: RegionKey;
  readonly followSystemLanguage: boolean;
  readonly prefs: DisplayPrefs;
  readonly appearance: Appearance;
  readonly firstWeekday: FirstWeekday;
  readonly defaultLeadDays: LeadDays;
  /** Minutes after local midnight, 0 to 1439. */
  readonly defaultTriggerTime: number;
  readonly theme: Theme;
  readonly textSize: TextSize;
  readonly solarTermAlerts: boolean;
  readonly astroAlerts: AstroAlertSettings;
  readonly appIcon: AppIcon;
  /** A city key, or null for the region's default city. */
  readonly sunCity: string | null;
  readonly savedCities: readonly string[];
  readonly showEthnicFestivals: boolean;
  /** At most three holiday region codes besides the primary region. */
  readonly extraHolidayRegions: readonly string[];
  readonly holidayAlerts: boolean;
  readonly overseasCountry: OverseasCountry;
}

/** The settings of a system whose UI language is `system`, before anything is stored. */
export function defaultSettings(system: UiLanguage): AppSettings {
  return {
    language: system,
    region: defaultRegionForLanguage(system) ?? "overseas",
    followSystemLanguage: true,
    prefs: DEFAULT_DISPLAY_PREFS,
    appearance: "system",
    firstWeekday: "system",
    defaultLeadDays: 0,
    defaultTriggerTime: 540,
    theme: "system",
    textSize: "standard",
    solarTermAlerts: false,
    astroAlerts: DEFAULT_ASTRO_ALERTS,
    appIcon: "default",
    sunCity: null,
    savedCities: [],
    showEthnicFestivals: true,
    extraHolidayRegions: [],
    holidayAlerts: false,
    overseasCountry: "US",
  };
}

const isBoolean = (value: unknown) => typeof value === "boolean";
const oneOf = (list: readonly unknown[]) => (value: unknown) => isOneOf(list, value);
const isTextList = (value: unknown) => Array.isArray(value) && value.every((entry) => typeof entry === "string");
const isAstroAlerts = (value: unknown) =>
  isJsonObject(value) &&
  Array.isArray(value.kinds) &&
  value.kinds.every((kind) => isOneOf(ASTRO_ALERT_KINDS, kind)) &&
  isOneOf(ASTRO_LEAD_DAYS, value.lead);

type FieldChecks<Fields extends string> = { readonly [K in Fields]: (value: unknown) => boolean };

/** What a stored value of each field must be to be used; `language` and `prefs` are read apart. */
const STORED_FIELD_CHECKS: FieldChecks<Exclude<keyof AppSettings, "language" | "prefs">> = {
  region: oneOf(regionKeys),
  followSystemLanguage: isBoolean,
  appearance: oneOf(APPEARANCES),
  firstWeekday: oneOf(FIRST_WEEKDAYS),
  defaultLeadDays: oneOf(LEAD_DAY_OPTIONS),
  defaultTriggerTime: (value) => Number.isInteger(value) && (value as number) >= 0 && (value as number) < 1440,
  theme: oneOf(THEMES),
  textSize: oneOf(TEXT_SIZES),
  solarTermAlerts: isBoolean,
  astroAlerts: isAstroAlerts,
  appIcon: oneOf(APP_ICONS),
  sunCity: (value) => value === null || typeof value === "string",
  savedCities: isTextList,
  showEthnicFestivals: isBoolean,
  extraHolidayRegions: isTextList,
  holidayAlerts: isBoolean,
  overseasCountry: oneOf(OVERSEAS_COUNTRIES),
};

const PREFS_CHECKS: FieldChecks<keyof DisplayPrefs> = {
  weekNumbering: oneOf(WEEK_NUMBERINGS),
  showSolarTermMoment: isBoolean,
  showMonthCommand: isBoolean,
  showLunarDay: isBoolean,
  showSolarTermName: isBoolean,
  showFestivalAbbr: isBoolean,
};

/**
 * `defaults` with the usable fields of `stored` laid over it; fields that
 * `checks` does not know are kept as stored, after the known ones.
 */
function layOver<T extends object>(defaults: T, stored: Readonly<Record<string, unknown>>, checks: FieldChecks<string>): T {
  const result: Record<string, unknown> = { ...(defaults as Record<string, unknown>) };
  for (const [field, value] of Object.entries(stored)) {
    const check = Object.hasOwn(checks, field) ? checks[field] : undefined;
    if (check ? check(value) : !Object.hasOwn(defaults, field)) {
      // defineProperty, so a stored "__proto__" stays a plain field.
      Object.defineProperty(result, field, { value, enumerable: true, writable: true, configurable: true });
    }
  }
  return result as T;
}

/** The web view's system language tag. */

/**
 * The settings at start: the defaults of the system language with the stored
 * record laid over them. The UI language follows the system until the user
 * picks one; a stored region wins. Writes nothing.
 */
export function loadSettings(): AppSettings {
  const system = resolveLanguage(systemLanguageTag() || "en");
  const defaults = defaultSettings(system);
  let stored: unknown;
  try {
    const text = localStorage.getItem(SETTINGS_KEY);
    if (!text) return defaults;
    stored = JSON.parse(text);
  } catch {
    return defaults;
  }
  if (!isJsonObject(stored)) return defaults;
  const { language: _storedLanguage, prefs, ...fields } = stored;
  const language = stored.followSystemLanguage === false && isUiLanguage(stored.language) ? stored.language : system;
  return {
    ...layOver(defaults, fields, STORED_FIELD_CHECKS),
    language,
    prefs: isJsonObject(prefs) ? layOver(DEFAULT_DISPLAY_PREFS, prefs, PREFS_CHECKS) : DEFAULT_DISPLAY_PREFS,
  };
}

/** The theme to show: the value when it is one of `THEMES`, else "system". */
export function effectiveTheme(theme: unknown): Theme {
  return isOneOf(THEMES, theme) ? theme : "system";
}

/** The icon design to show: the value when it is one of `APP_ICONS`, else "default". */
export function effectiveAppIcon(icon: unknown): AppIcon {
  return isOneOf(APP_ICONS, icon) ? icon : "default";
}
