/**
 * The export file: every event and reminder as one JSON object, in a field
 * order that stays the same from version to version, so a file this program
 * wrote reads back identical.
 */
import type { DayKey } from "../../calendar-core/dayKey";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { eventOptionalFields } from "../recordFieldChecks";

export const ARCHIVE_FORMAT_VERSION = 1;
/** On the file's size and on the UTF-8 length of its text. */
export const MAX_IMPORT_BYTES = 8 * 1024 * 1024;
/** Events and reminders together. */
export const MAX_IMPORT_ENTRIES = 5000;

/** An entry's fields as they stand in a file; values are checked before use. */
export type ArchiveEntry = Readonly<Record<string, unknown>>;

export interface ExportArchive {
  readonly formatVersion: number;
  readonly exportedAt: string;
  readonly events: readonly ArchiveEntry[];
  readonly reminders: readonly ArchiveEntry[];
}

/** An instant cut to whole seconds as ISO-8601 UTC text ("2025-01-29T03:04:05Z"); null for none. */
export function isoSeconds(milliseconds: number | null | undefined): string | null {
  if (typeof milliseconds !== "number" || !Number.isFinite(milliseconds)) return null;
  const date = new Date(Math.floor(milliseconds / 1000) * 1000);
  return Number.isNaN(date.getTime()) ? null : date.toISOString().replace(".000Z", "Z");
}

export function eventToArchive(event: ScheduleEvent, deviceZone: string): ArchiveEntry {
  const excluded = Array.isArray(event.excludedDates) ? [...event.excludedDates].sort() : [];
  return {
    id: event.id,
    title: event.title,
    isAllDay: event.isAllDay ?? true,
    start: event.start,
    startMinutes: event.startMinutes ?? 540,
    end: event.end,
    endMinutes: event.endMinutes ?? 600,
    timeZoneID: event.timeZoneID ?? deviceZone,
    recurrence: event.recurrence,
    ...eventOptionalFields(event),
    updatedAt: isoSeconds(event._mtime),
    // A record without the field writes none, so it reads back without one.
    ...(Object.hasOwn(event, "category") ? { category: event.category } : {}),
    excludedDates: excluded.length > 0 ? excluded.join(",") : null,
    repeatUntil: event.repeatUntil ?? null,
  };
}

export function reminderToArchive(rule: ReminderRule): ArchiveEntry {
  return {
    id: rule.id,
    kind: rule.kind,
    title: rule.title,
    usesLunarCalendar: rule.usesLunarCalendar,
    lunarMonth: rule.lunarMonth,
    lunarDay: rule.lunarDay,
    isLeapMonth: rule.isLeapMonth,
    leapFallback: rule.leapFallback,
    shortMonthFallback: rule.shortMonthFallback,
    gregorianAnchor: rule.gregorianAnchor,
    leadDays: rule.leadDays,
    triggerTimeMinutes: rule.triggerTimeMinutes,
    isEnabled: rule.isEnabled,
    updatedAt: isoSeconds(rule._mtime),
  };
}

export function buildArchive(events: readonly ArchiveEntry[], reminders: readonly ArchiveEntry[], exportedAt: string): ExportArchive {
  return { formatVersion: ARCHIVE_FORMAT_VERSION, exportedAt, events, reminders };
}

/** The file's text: one space per level, every field and element on its own line. */
export const archiveText = (archive: ExportArchive): string => JSON.stringify(archive, null, 1);

/** "Tidewell-20250301.json" for 2025-03-01. */
export const exportFileName = (today: DayKey): string => `Tidewell-${today.replaceAll("-", "")}.json`;

/** "1 item" in English; otherwise the catalog's count with n (the privacy page has its own key). */
export function itemCountText(
  language: UiLanguage,
  n: number,
  key: "DataTransferStrings.itemCount" | "PrivacyStrings.itemCount" = "DataTransferStrings.itemCount",
): string {
  return language === "en" && n === 1 ? "1 item" : translate(language, key, { n });
}
