/**
 * The interface texts, one module per area. Each entry holds all six UI
 * languages. `stringCatalog` holds every area but "Desktop", whose texts
 * belong to the desktop host and live in `desktopStrings`.
 */
import { AccountStrings } from "./AccountStrings";
import { AstroAlertStrings } from "./AstroAlertStrings";
import { CountdownStrings } from "./CountdownStrings";
import { DataTransferStrings } from "./DataTransferStrings";
import { DayDistanceStrings } from "./DayDistanceStrings";
import { DayFinderStrings } from "./DayFinderStrings";
import { DayUnavailableStrings } from "./DayUnavailableStrings";
import { FeedbackComposer } from "./FeedbackComposer";
import { GalleryStrings } from "./GalleryStrings";
import { HolidayStrings } from "./HolidayStrings";
import { Host } from "./Host";
import { InfoStrings } from "./InfoStrings";
import { JumpStrings } from "./JumpStrings";
import { Labels } from "./Labels";
import { MoonStrings } from "./MoonStrings";
import { OnboardingStrings } from "./OnboardingStrings";
import { PagingStrings } from "./PagingStrings";
import { PrivacyStrings } from "./PrivacyStrings";
import { ReminderStrings } from "./ReminderStrings";
import { ScheduleStrings } from "./ScheduleStrings";
import { SearchStrings } from "./SearchStrings";
import { SettingsStrings } from "./SettingsStrings";
import { ShareStrings } from "./ShareStrings";
import { ShellStrings } from "./ShellStrings";
import { SolarTermAlerts } from "./SolarTermAlerts";
import { SunTimesStrings } from "./SunTimesStrings";
import { Desktop } from "./Desktop";
import type { AreaTexts, CatalogEntry } from "./entry";

const AREAS = {
  AccountStrings,
  AstroAlertStrings,
  CountdownStrings,
  DataTransferStrings,
  DayDistanceStrings,
  DayFinderStrings,
  DayUnavailableStrings,
  FeedbackComposer,
  GalleryStrings,
  HolidayStrings,
  Host,
  InfoStrings,
  JumpStrings,
  Labels,
  MoonStrings,
  OnboardingStrings,
  PagingStrings,
  PrivacyStrings,
  ReminderStrings,
  ScheduleStrings,
  SearchStrings,
  SettingsStrings,
  ShareStrings,
  ShellStrings,
  SolarTermAlerts,
  SunTimesStrings,
} as const;

type KeysOf<Areas> = {
  [A in keyof Areas & string]: `${A}.${keyof Areas[A] & string}`;
}[keyof Areas & string];

export type StringKey = KeysOf<typeof AREAS>;
export type DesktopKey = KeysOf<{ Desktop: typeof Desktop }>;
/** Every key of the catalog: an area, a dot and the key within the area. */
export type CatalogKey = StringKey | DesktopKey;

function flatten<K extends string>(areas: Readonly<Record<string, AreaTexts>>): Readonly<Record<K, CatalogEntry>> {
  const table: Record<string, CatalogEntry> = {};
  for (const [area, texts] of Object.entries(areas)) {
    for (const [key, entry] of Object.entries(texts)) table[`${area}.${key}`] = entry;
  }
  return table as Record<K, CatalogEntry>;
}

export const stringCatalog = flatten<StringKey>(AREAS);
export const desktopStrings = flatten<DesktopKey>({ Desktop });
