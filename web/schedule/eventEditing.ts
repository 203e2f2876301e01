/** What the event editor does to records: the checks and clean-up of a save, and the delete modes. */
import { LAST_SUPPORTED_DAY, addDays, daysBetween, type DayKey } from "../calendar-core/dayKey";
import { expandOccurrences } from "./expandOccurrences";
import { isInSupportedYears } from "./reminderIssues";
import type { ScheduleEvent } from "./scheduleEvent";
import { MAX_EVENT_TITLE_LENGTH } from "./valueLists";
import { wellFormedText } from "../shared/wellFormedText";

export type EventSaveIssue = "emptyTitle" | "outOfRange";
export type EventDeleteMode = "this" | "following" | "all";

const LAST_MINUTE = 1439;

/** The first `max` UTF-16 code units of `text`, one fewer where the cut would split a surrogate pair. */
export function cutToCodeUnits(text: string, max: number): string {
  if (text.length <= max) return text;
  const last = text.charCodeAt(max - 1);
  // A high surrogate at the edge would be left without its pair.
  return text.slice(0, last >= 0xd800 && last <= 0xdbff ? max - 1 : max);
}

/** Why the working copy cannot be saved, or null. Other devices refuse dates outside the supported years. */
export function eventSaveIssue(working: ScheduleEvent): EventSaveIssue | null {
  if (working.title.trim() === "") return "emptyTitle";
  if (!isInSupportedYears(working.start) || !isInSupportedYears(working.end)) return "outOfRange";
  return null;
}

/** The typed free texts that are there, well formed; absent ones stay absent. */
function wellFormedFreeTexts(working: ScheduleEvent): Pick<ScheduleEvent, "location" | "url" | "notes"> {
  const texts: { location?: string; url?: string; notes?: string } = {};
  for (const name of ["location", "url", "notes"] as const) {
    const text = working[name];
    if (typeof text === "string") texts[name] = wellFormedText(text);
  }
  return texts;
}

/**
 * The record a save writes: title trimmed and cut, typed texts well formed
 * (what the account service would refuse never gets stored), the end never
 * before the start, a zone always set.
 */
export function normalizeEvent(working: ScheduleEvent, deviceZone: string): ScheduleEvent {
  const end = working.end < working.start ? working.start : working.end;
  const startMinutes = working.startMinutes ?? 540;
  const endMinutes = working.endMinutes ?? 600;
  const record: ScheduleEvent = {
    ...working,
    title: wellFormedText(cutToCodeUnits(working.title.trim(), MAX_EVENT_TITLE_LENGTH)),
    ...wellFormedFreeTexts(working),
    end,
    timeZoneID: working.timeZoneID ? working.timeZoneID : deviceZone,
  };
  // A same-day event cannot end before it starts: it runs an hour, at most to the day's last minute.
  return end === working.start && endMinutes < startMinutes
    ? { ...record, endMinutes: Math.min(startMinutes + 60, LAST_MINUTE) }
    : record;
}

/** The list with `record` replacing the one of its id in place, or appended when it is new. */
export function withRecord<T extends { readonly id: string }>(list: readonly T[], record: T): T[] {
  // A plain loop: a save runs it once over thousands of records, before its code is compiled.
  let at = -1;
  for (let i = 0; i < list.length; i++) {
    if (list[i]!.id === record.id) {
      at = i;
      break;
    }
  }
  const next = [...list];
  if (at < 0) next.push(record);
  else next[at] = record;
  return next;
}

/** The list without the record of `id`. */
export function withoutRecord<T extends { readonly id: string }>(list: readonly T[], id: string): T[] {
  return list.filter((other) => other.id !== id);
}

/**
 * The event list after deleting `stored` in a mode: one occurrence, the series
 * from an occurrence on, or the whole record. A series left without any
 * occurrence in the supported years is removed rather than kept invisible.
 */
export function deleteEvent(
  list: readonly ScheduleEvent[],
  stored: ScheduleEvent,
  occurrence: DayKey | null,
  mode: EventDeleteMode,
): ScheduleEvent[] {
  let kept: ScheduleEvent | null = null;
  if (occurrence !== null && mode === "this") {
    kept = { ...stored, excludedDates: [...stored.excludedDates, occurrence] };
  } else if (occurrence !== null && mode === "following" && occurrence > stored.start) {
    kept = { ...stored, repeatUntil: addDays(-1, occurrence) };
  }
  if (kept === null || !hasOccurrence(kept)) return withoutRecord(list, stored.id);
  return withRecord(list, kept);
}

function hasOccurrence(event: ScheduleEvent): boolean {
  if (event.start > LAST_SUPPORTED_DAY) return false;
  return expandOccurrences(event, event.start, daysBetween(event.start, LAST_SUPPORTED_DAY), 1).length > 0;
}
