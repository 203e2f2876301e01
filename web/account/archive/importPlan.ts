/**
 * What an import will do, worked out before anything is written, and the
 * records it writes. Importing never deletes: where both sides hold a record
 * the later change wins, and the device's copy stays when that cannot be told.
 */
import type { DayKey } from "../../calendar-core/dayKey";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import { EVENT_CATEGORIES, type EventCategory } from "../../schedule/valueLists";
import { integerOrNull, textOrNull } from "../recordFieldChecks";
import type { ArchiveEntry, ExportArchive } from "./archiveFormat";
import { archiveTime } from "./parseArchive";

export type ImportDisposition = "created" | "updated" | "skippedOlder";

export interface ImportPlan {
  readonly events: readonly { readonly id: string; readonly disposition: ImportDisposition }[];
  readonly reminders: readonly { readonly id: string; readonly disposition: ImportDisposition }[];
}

/**
 * `fileTime`: the entry's updatedAt; `localTime`: the local record's change
 * time as exported text (null when it has none), absent when no local record
 * has the id. Times compare as instants to the second; equal keeps the device's copy.
 */
export function importDisposition(fileTime: unknown, localTime?: string | null): ImportDisposition {
  if (localTime === undefined) return "created";
  const file = archiveTime(fileTime);
  const local = archiveTime(localTime);
  if (file === null || local === null || Number.isNaN(file) || Number.isNaN(local)) return "skippedOlder";
  return file > local ? "updated" : "skippedOlder";
}

/** `archive`'s ids are upper case; the maps hold each local record's change time by id. */
export function planImport(
  archive: ExportArchive,
  localEventTimes: ReadonlyMap<string, string | null>,
  localReminderTimes: ReadonlyMap<string, string | null>,
): ImportPlan {
  const plan = (entries: readonly ArchiveEntry[], local: ReadonlyMap<string, string | null>) =>
    entries.map((entry) => {
      const id = entry.id as string;
      return { id, disposition: importDisposition(entry.updatedAt, local.has(id) ? local.get(id) : undefined) };
    });
  return { events: plan(archive.events, localEventTimes), reminders: plan(archive.reminders, localReminderTimes) };
}

export function countDisposition(plan: ImportPlan, disposition: ImportDisposition): number {
  return [...plan.events, ...plan.reminders].filter((item) => item.disposition === disposition).length;
}

/** The entry's change time, kept on the record so a later sync does not take an old file for a new edit. */
function mtimeOf(entry: ArchiveEntry): { _mtime?: number } {
  const time = archiveTime(entry.updatedAt);
  return time === null || Number.isNaN(time) ? {} : { _mtime: time };
}

/** The record of an accepted event entry, in the stored field order. */
export function eventFromArchive(entry: ArchiveEntry): ScheduleEvent {
  const category = entry.category;
  return {
    id: (entry.id as string).toUpperCase(),
    source: "local",
    title: entry.title as string,
    isAllDay: entry.isAllDay as boolean,
    start: entry.start as DayKey,
    startMinutes: entry.startMinutes as number,
    end: entry.end as DayKey,
    endMinutes: entry.endMinutes as number,
    timeZoneID: entry.timeZoneID as string,
    recurrence: entry.recurrence as ScheduleEvent["recurrence"],
    // Unchecked in older files: a value of the wrong type is stored as none.
    alarmOffsetMinutes: integerOrNull(entry.alarmOffsetMinutes),
    location: textOrNull(entry.location),
    url: textOrNull(entry.url),
    tagsRaw: textOrNull(entry.tagsRaw),
    colorToken: textOrNull(entry.colorToken),
    notes: textOrNull(entry.notes),
    category: (EVENT_CATEGORIES as readonly unknown[]).includes(category) ? (category as EventCategory) : "personal",
    excludedDates: typeof entry.excludedDates === "string" ? (entry.excludedDates.split(",").filter((part) => part !== "") as DayKey[]) : [],
    repeatUntil: (entry.repeatUntil ?? null) as DayKey | null,
    ...mtimeOf(entry),
  };
}

export function reminderFromArchive(entry: ArchiveEntry): ReminderRule {
  return {
    id: (entry.id as string).toUpperCase(),
    kind: entry.kind as ReminderRule["kind"],
    title: entry.title as string,
    usesLunarCalendar: entry.usesLunarCalendar as boolean,
    lunarMonth: integerOrNull(entry.lunarMonth),
    lunarDay: integerOrNull(entry.lunarDay),
    isLeapMonth: entry.isLeapMonth as boolean,
    leapFallback: entry.leapFallback as ReminderRule["leapFallback"],
    shortMonthFallback: entry.shortMonthFallback as ReminderRule["shortMonthFallback"],
    gregorianAnchor: (entry.gregorianAnchor ?? null) as DayKey | null,
    leadDays: entry.leadDays as number,
    triggerTimeMinutes: entry.triggerTimeMinutes as number,
    isEnabled: entry.isEnabled as boolean,
    ...mtimeOf(entry),
  };
}

/**
 * The store's new list: every current record in its place, replaced by the
 * imported one of its id, then the new ones in file order.
 */
export function mergeImported<T extends { readonly id: string }>(current: readonly T[], imported: readonly T[]): T[] {
  const byId = new Map(imported.map((record) => [record.id, record]));
  const merged = current.map((record) => {
    const replacement = byId.get(record.id);
    if (replacement) byId.delete(record.id);
    return replacement ?? record;
  });
  return [...merged, ...byId.values()];
}
