/**
 * Acceptance never looks at a year's source or the coverage, yet screens read
 * them: these readers take a missing or malformed field as absent instead of
 * letting a bad download break a screen.
 */
import type { DayKey } from "../calendar-core/dayKey";
import { DATA_LANGUAGES, type HolidaySource, type LocalizedNames } from "./holidayDataset";
import { validDayKey } from "../calendar-core/dayKey";

/** A source whose fields may each be absent. */
export type ReadHolidaySource = Partial<HolidaySource>;

function readNames(value: unknown): LocalizedNames | undefined {
  if (typeof value !== "object" || value === null) return undefined;
  const names: LocalizedNames = {};
  for (const language of DATA_LANGUAGES) {
    const text = (value as Record<string, unknown>)[language];
    if (typeof text === "string") names[language] = text;
  }
  return names;
}

/**
 * The source of a year, or nothing when it is not an object. A sound source is
 * returned as it stands; one with a malformed field as a copy without it.
 */
export function readHolidaySource(value: unknown): ReadHolidaySource | undefined {
  if (typeof value !== "object" || value === null) return undefined;
  const raw = value as Record<string, unknown>;
  const title = readNames(raw.title);
  const url = typeof raw.url === "string" ? raw.url : undefined;
  const publishedOn: DayKey | null = validDayKey(raw.published_on);
  const checkedAt = validDayKey(raw.checked_at) ?? undefined;
  const sound =
    title !== undefined && Object.keys(title).length === Object.keys(raw.title as object).length &&
    url !== undefined && (raw.published_on === null || publishedOn !== null) && checkedAt !== undefined;
  if (sound) return raw as unknown as HolidaySource;
  const read: ReadHolidaySource = { published_on: publishedOn };
  if (title !== undefined) read.title = title;
  if (url !== undefined) read.url = url;
  if (checkedAt !== undefined) read.checked_at = checkedAt;
  return read;
}

/** The first covered year, or null when the dataset names none readable. */
export function readCoverageFrom(coverage: unknown): number | null {
  const from = typeof coverage === "object" && coverage !== null ? (coverage as { from?: unknown }).from : undefined;
  return typeof from === "number" && Number.isInteger(from) ? from : null;
}
