import type { DayKey } from "../calendar-core/dayKey";
import type { EventCategory, Recurrence } from "./valueLists";

/**
 * A personal event: a day or a span of days, optionally timed, optionally
 * repeating, with an alarm. Fields are in the order `newEvent` builds them and
 * the store writes them; a repeating record holds only its first occurrence.
 */
export interface ScheduleEvent {
  /** An upper-case UUID. */
  readonly id: string;
  /** "local" is the only source this program creates; only local events repeat, alarm and sync. */
  readonly source: string;
  readonly title: string;
  readonly start: DayKey;
  /** Last day; an end before `start` counts as a one-day span. */
  readonly end: DayKey;
  readonly recurrence: Recurrence;
  /** Occurrence days removed from a series. */
  readonly excludedDates: readonly DayKey[];
  /** The last day an occurrence may fall on (inclusive); null: no end. */
  readonly repeatUntil: DayKey | null;
  readonly category: EventCategory;
  /** Absent counts as true. */
  readonly isAllDay?: boolean;
  /** Minutes after midnight in `timeZoneID`; absent counts as 540. */
  readonly startMinutes?: number;
  /** Absent counts as 600. */
  readonly endMinutes?: number;
  /** IANA zone of the times; absent or null means the device's zone. */
  readonly timeZoneID?: string | null;
  /** Minutes before the start; null: no alarm. */
  readonly alarmOffsetMinutes: number | null;
  readonly location?: string | null;
  readonly url?: string | null;
  /** Carried through storage, sync and export untouched; never shown. */
  readonly tagsRaw?: string | null;
  /** Carried like `tagsRaw`. */
  readonly colorToken?: string | null;
  readonly notes?: string | null;
  /** Epoch milliseconds of the last content change; set only by the record store. */
  readonly _mtime?: number;
}
