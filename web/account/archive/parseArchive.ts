/**
 * Reading an archive: every check runs before anything is written, and a file
 * that cannot be trusted changes nothing. Entries that fail their checks are
 * dropped; the caller learns how many.
 */
import { SUPPORTED_YEARS, type DayKey } from "../../calendar-core/dayKey";
import { isJsonObject } from "../../shared/isJsonObject";
import { wellFormedText } from "../../shared/wellFormedText";
import {
  LEAP_FALLBACKS,
  MAX_EVENT_TITLE_LENGTH,
  MAX_REMINDER_TITLE_LENGTH,
  RECURRENCE_VALUES,
  REMINDER_KINDS,
  SHORT_MONTH_FALLBACKS,
} from "../../schedule/valueLists";
import { codePointLength, cutToCodePoints, isExistingDate, isValidMinuteOfDay, isValidTimeZone, normalizeDateString } from "../recordFieldChecks";
import { MAX_EXCLUDED_DATES } from "../sync/syncValidation";
import { ARCHIVE_FORMAT_VERSION, isoSeconds, MAX_IMPORT_BYTES, MAX_IMPORT_ENTRIES, type ArchiveEntry, type ExportArchive } from "./archiveFormat";

export type ImportFailure =
  | { readonly kind: "tooLarge"; readonly bytes: number; readonly limit: number }
  | { readonly kind: "notReadable" }
  | { readonly kind: "newerFormat"; readonly found: number; readonly supported: number }
  | { readonly kind: "tooManyEntries"; readonly count: number; readonly limit: number }
  | { readonly kind: "empty" };

export type ParsedArchive =
  /** `skipped`: entries dropped as invalid (duplicates are not counted). */
  | { readonly ok: true; readonly archive: ExportArchive; readonly skipped: number }
  | { readonly ok: false; readonly error: ImportFailure };

/** Three "-"-separated decimal parts naming a day of 1901–2100 that exists. */
export function isArchiveDate(value: unknown): value is string {
  if (typeof value !== "string") return false;
  const parts = value.split("-");
  if (parts.length !== 3 || !parts.every((part) => /^\d+$/.test(part))) return false;
  const [year, month, day] = parts.map(Number) as [number, number, number];
  return year >= SUPPORTED_YEARS.lower && isExistingDate(year, month, day);
}

const ISO_INSTANT = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:?\d{2})$/;

/**
 * An entry's change time in epoch milliseconds, cut to whole seconds as
 * exported times are: null when the entry has none (missing, null, empty),
 * NaN when it has one that is not an ISO-8601 instant.
 */
export function archiveTime(value: unknown): number | null {
  if (value === undefined || value === null || value === "") return null;
  if (typeof value !== "string" || !ISO_INSTANT.test(value)) return Number.NaN;
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? Number.NaN : Math.floor(ms / 1000) * 1000;
}

const isOneOf = (list: readonly string[], value: unknown) => typeof value === "string" && list.includes(value);
const isIntegerIn = (value: unknown, low: number, high: number) =>
  Number.isInteger(value) && (value as number) >= low && (value as number) <= high;
const isOptionalArchiveDate = (value: unknown) => value === undefined || value === null || isArchiveDate(value);
const isTitle = (value: unknown, limit: number) => typeof value === "string" && value !== "" && codePointLength(value) <= limit;
// A time that is there but unreadable could neither win nor lose honestly.
const hasUsableTime = (entry: ArchiveEntry) => !Number.isNaN(archiveTime(entry.updatedAt));

export function isValidArchivedEvent(entry: ArchiveEntry): boolean {
  const excluded = entry.excludedDates;
  const excludedOk =
    excluded === undefined ||
    excluded === null ||
    (typeof excluded === "string" &&
      (() => {
        const parts = excluded.split(",").filter((part) => part !== "");
        return parts.length <= MAX_EXCLUDED_DATES && parts.every(isArchiveDate);
      })());
  return (
    typeof entry.id === "string" &&
    isTitle(entry.title, MAX_EVENT_TITLE_LENGTH) &&
    typeof entry.isAllDay === "boolean" &&
    isValidMinuteOfDay(entry.startMinutes) &&
    isValidMinuteOfDay(entry.endMinutes) &&
    isArchiveDate(entry.start) &&
    isArchiveDate(entry.end) &&
    typeof entry.timeZoneID === "string" &&
    entry.timeZoneID !== "" &&
    isValidTimeZone(entry.timeZoneID) &&
    isOneOf(RECURRENCE_VALUES, entry.recurrence) &&
    isOptionalArchiveDate(entry.repeatUntil) &&
    excludedOk &&
    hasUsableTime(entry)
  );
}

export function isValidArchivedReminder(entry: ArchiveEntry): boolean {
  return (
    typeof entry.id === "string" &&
    isTitle(entry.title, MAX_REMINDER_TITLE_LENGTH) &&
    isOneOf(REMINDER_KINDS, entry.kind) &&
    isOneOf(LEAP_FALLBACKS, entry.leapFallback) &&
    isOneOf(SHORT_MONTH_FALLBACKS, entry.shortMonthFallback) &&
    typeof entry.usesLunarCalendar === "boolean" &&
    typeof entry.isLeapMonth === "boolean" &&
    typeof entry.isEnabled === "boolean" &&
    isIntegerIn(entry.leadDays, 0, 365) &&
    isValidMinuteOfDay(entry.triggerTimeMinutes) &&
    (entry.usesLunarCalendar !== true || (isIntegerIn(entry.lunarMonth, 1, 12) && isIntegerIn(entry.lunarDay, 1, 30))) &&
    isOptionalArchiveDate(entry.gregorianAnchor) &&
    hasUsableTime(entry)
  );
}

/**
 * One entry per id (ids upper-cased first, as the stores hold them), in the
 * place of its first entry. A later entry replaces the kept one when its time
 * is the same or later; an entry without a time never replaces one with it.
 */
export function dedupeById(entries: readonly ArchiveEntry[]): ArchiveEntry[] {
  const kept = new Map<string, ArchiveEntry>();
  for (const entry of entries) {
    const id = (entry.id as string).toUpperCase();
    const upper = id === entry.id ? entry : { ...entry, id };
    const earlier = kept.get(id);
    if (earlier === undefined || (archiveTime(upper.updatedAt) ?? -Infinity) >= (archiveTime(earlier.updatedAt) ?? -Infinity)) {
      // Map order is first insertion, so a replacement keeps the first entry's place.
      kept.set(id, upper);
    }
  }
  return [...kept.values()];
}

/** Dates as day keys ("2025-1-5" → "2025-01-05"): every stored date is one. */
function padEventDates(entry: ArchiveEntry): ArchiveEntry {
  const pad = (value: unknown) => (typeof value === "string" ? normalizeDateString(value) : value);
  const excluded =
    typeof entry.excludedDates === "string"
      ? entry.excludedDates.split(",").filter((part) => part !== "").map((part) => normalizeDateString(part)).join(",")
      : entry.excludedDates;
  return { ...entry, start: pad(entry.start), end: pad(entry.end), repeatUntil: pad(entry.repeatUntil), excludedDates: excluded };
}

const padReminderDates = (entry: ArchiveEntry): ArchiveEntry =>
  typeof entry.gregorianAnchor === "string" ? { ...entry, gregorianAnchor: normalizeDateString(entry.gregorianAnchor) as DayKey } : entry;

/** The entry with every text well formed: a lone surrogate would be stored here and refused by the account service. */
function withWellFormedTexts(entry: ArchiveEntry): ArchiveEntry {
  const texts = Object.entries(entry).filter(([, value]) => typeof value === "string" && wellFormedText(value) !== value);
  return texts.length === 0 ? entry : { ...entry, ...Object.fromEntries(texts.map(([name, value]) => [name, wellFormedText(value as string)])) };
}

/**
 * A change time after `now` becomes `now`: a file dated ahead (a clock that
 * ran fast, a hand-made file) must not beat edits made later on any device.
 */
function withTimeUpTo(entry: ArchiveEntry, now: number): ArchiveEntry {
  const time = archiveTime(entry.updatedAt);
  return time !== null && time > now ? { ...entry, updatedAt: isoSeconds(now) } : entry;
}

/** Accepted entries of one list: objects only, texts well formed, long titles cut, invalid ones dropped (and counted), then one per id, then times ahead of now brought back to now. */
function acceptEntries(
  list: readonly unknown[],
  titleLimit: number,
  isValid: (entry: ArchiveEntry) => boolean,
  pad: (entry: ArchiveEntry) => ArchiveEntry,
  now: number,
): { entries: ArchiveEntry[]; invalid: number } {
  const valid: ArchiveEntry[] = [];
  for (const value of list) {
    if (!isJsonObject(value)) continue;
    const texts = withWellFormedTexts(value);
    const entry =
      typeof texts.title === "string" && codePointLength(texts.title) > titleLimit
        ? { ...texts, title: cutToCodePoints(texts.title, titleLimit) }
        : texts;
    if (isValid(entry)) valid.push(pad(entry));
  }
  // Duplicates are settled by the file's own times: clamped first, two entries dated ahead would tie at now.
  return { entries: dedupeById(valid).map((entry) => withTimeUpTo(entry, now)), invalid: list.length - valid.length };
}

/** `now`: the device's clock (epoch ms), the latest change time an entry keeps. */
export function parseArchive(text: string, byteLength: number, now = Date.now()): ParsedArchive {
  if (byteLength > MAX_IMPORT_BYTES) return { ok: false, error: { kind: "tooLarge", bytes: byteLength, limit: MAX_IMPORT_BYTES } };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { ok: false, error: { kind: "notReadable" } };
  }
  if (
    !isJsonObject(parsed) ||
    typeof parsed.formatVersion !== "number" ||
    typeof parsed.exportedAt !== "string" ||
    !Array.isArray(parsed.events) ||
    !Array.isArray(parsed.reminders)
  ) {
    return { ok: false, error: { kind: "notReadable" } };
  }
  if (parsed.formatVersion > ARCHIVE_FORMAT_VERSION) {
    return { ok: false, error: { kind: "newerFormat", found: parsed.formatVersion, supported: ARCHIVE_FORMAT_VERSION } };
  }
  const events: readonly unknown[] = parsed.events;
  const reminders: readonly unknown[] = parsed.reminders;
  const count = events.length + reminders.length;
  if (count > MAX_IMPORT_ENTRIES) return { ok: false, error: { kind: "tooManyEntries", count, limit: MAX_IMPORT_ENTRIES } };

  const accepted = {
    events: acceptEntries(events, MAX_EVENT_TITLE_LENGTH, isValidArchivedEvent, padEventDates, now),
    reminders: acceptEntries(reminders, MAX_REMINDER_TITLE_LENGTH, isValidArchivedReminder, padReminderDates, now),
  };
  if (accepted.events.entries.length === 0 && accepted.reminders.entries.length === 0) return { ok: false, error: { kind: "empty" } };
  const archive = { ...parsed, events: accepted.events.entries, reminders: accepted.reminders.entries } as unknown as ExportArchive;
  return { ok: true, archive, skipped: accepted.events.invalid + accepted.reminders.invalid };
}
