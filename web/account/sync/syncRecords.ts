/**
 * What sync carries: records as flat fields, each field stamped with the time
 * of its change, and the device's memory of what the service last sent
 * (the shadow). Pure data and encoders; the merge steps are in syncMerge.ts.
 */
import { isJsonObject } from "../../shared/isJsonObject";
import { wellFormedText } from "../../shared/wellFormedText";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import { EVENT_CATEGORIES } from "../../schedule/valueLists";
import { eventOptionalFields, isValidMinuteOfDay, textOrNull } from "../recordFieldChecks";

export type SyncKind = "event" | "reminder";
export type SyncValue = string | number | boolean | null;

/** One field as the service keeps it: its value and the epoch milliseconds of its change. */
export interface FieldEntry {
  readonly v: SyncValue;
  readonly t: number;
}

/** The field that marks a record deleted (true) or alive again (false). */
export const DELETED_FIELD = "_deleted";

export type StampedFields = Record<string, FieldEntry>;
export type FlatFields = Record<string, SyncValue>;

/** A record on the wire; items from the service also carry `seq` and `deleted`. */
export interface SyncItem {
  readonly kind: SyncKind;
  readonly id: string;
  readonly fields: StampedFields;
  readonly seq?: number;
  readonly deleted?: boolean;
}

/** A local record in flat form, only inside a run; `updatedAt` is its change time (0 when none). */
export interface LocalSyncItem {
  readonly kind: SyncKind;
  readonly id: string;
  readonly fields: FlatFields;
  readonly updatedAt: number;
}

export interface SyncShadow {
  /** The highest `seq` taken in from the service. */
  cursor: number;
  /** `syncRecordKey` → the record's fields exactly as the service last sent them. */
  records: Record<string, StampedFields>;
  /** The account the shadow belongs to. */
  accountEmail: string;
  /**
   * Records this device could not take in (refused or not written) or the
   * service would not take: key → the local fields at that moment (null when
   * the device had none). Nothing goes out for them but what the user changes
   * afterwards, so a failure never turns into a deletion, a revert or a revival.
   */
  quarantine?: Record<string, FlatFields | null>;
  /** Quarantined keys that the service refused (the rest are records this device could not take in). */
  unsent?: string[];
  /**
   * `syncRecordKey` → the id as the service spells it, only where that is not
   * the upper-case id the device keys and stores it by. Changes go back under
   * the service's spelling, since the service compares ids exactly.
   */
  serviceIds?: Record<string, string>;
  /** `syncRecordKey` → the "seq" the record last came with: the service renumbers a record only when it changes. */
  seqs?: Record<string, number>;
  /**
   * Set once the service was found to hold less than this shadow says it
   * does; until a run has sent everything again and pulled from 0, every run
   * does that first.
   */
  resync?: true;
}

export type SyncChange =
  | { readonly type: "upsert"; readonly kind: SyncKind; readonly id: string; readonly fields: FlatFields }
  | { readonly type: "delete"; readonly kind: SyncKind; readonly id: string };

export const emptySyncShadow = (email: string): SyncShadow => ({ cursor: 0, records: {}, accountEmail: email });

export const syncRecordKey = (kind: SyncKind, id: string): string => `${kind}:${id}`;

/** The key of an item on the wire, whatever the letter case of its id. */
export const syncItemKey = (item: { readonly kind: SyncKind; readonly id: string }): string =>
  syncRecordKey(item.kind, item.id.toUpperCase());

/** The kind a record key names. */
export const kindOfKey = (key: string): SyncKind => key.slice(0, key.indexOf(":")) as SyncKind;

/** A record's values without their stamps and without the deletion mark. */
export function flatFieldsOf(fields: StampedFields): FlatFields {
  const flat: FlatFields = {};
  for (const [name, entry] of Object.entries(fields)) if (name !== DELETED_FIELD) flat[name] = entry.v;
  return flat;
}

/** The id to send for a key: the service's own spelling when it has one. */
export function serviceIdOf(shadow: SyncShadow, key: string): string {
  const spelled = shadow.serviceIds && Object.hasOwn(shadow.serviceIds, key) ? shadow.serviceIds[key] : undefined;
  return spelled ?? key.slice(key.indexOf(":") + 1);
}

export function isTombstoned(fields: StampedFields | undefined): boolean {
  return fields !== undefined && Object.hasOwn(fields, DELETED_FIELD) && fields[DELETED_FIELD]?.v === true;
}

const isSyncValue = (value: unknown): value is SyncValue =>
  value === null || typeof value === "string" || typeof value === "boolean" || (typeof value === "number" && Number.isFinite(value));

/** A stored value as it can travel: anything else (a missing field too) goes as null, never as an entry without "v". */
const syncValue = (value: unknown): SyncValue => (isSyncValue(value) ? value : null);

/** Texts well formed, so a record stored before that was checked still goes out as the service takes it. */
function wellFormedFields(fields: FlatFields): FlatFields {
  for (const [name, value] of Object.entries(fields)) if (typeof value === "string") fields[name] = wellFormedText(value);
  return fields;
}

/** The optional event fields, in the order they are sent. */
export const EVENT_OPTIONAL_FIELDS = ["alarmOffsetMinutes", "location", "url", "tagsRaw", "colorToken", "notes"] as const;

/**
 * The flat fields of an event. A missing or wrong-typed value is sent as its
 * default or as null, never left out: another device would refuse the record.
 */
export function eventToSyncFields(event: ScheduleEvent, deviceZone: string): FlatFields {
  const excluded = Array.isArray(event.excludedDates) ? [...event.excludedDates].sort() : [];
  const category = (EVENT_CATEGORIES as readonly unknown[]).includes(event.category) ? event.category : "personal";
  return wellFormedFields({
    title: syncValue(event.title),
    isAllDay: typeof event.isAllDay === "boolean" ? event.isAllDay : true,
    start: syncValue(event.start),
    startMinutes: isValidMinuteOfDay(event.startMinutes) ? event.startMinutes : 540,
    end: syncValue(event.end),
    endMinutes: isValidMinuteOfDay(event.endMinutes) ? event.endMinutes : 600,
    timeZoneID: typeof event.timeZoneID === "string" && event.timeZoneID !== "" ? event.timeZoneID : deviceZone,
    recurrence: syncValue(event.recurrence),
    category,
    excludedDates: excluded.length > 0 ? excluded.join(",") : null,
    repeatUntil: textOrNull(event.repeatUntil),
    ...eventOptionalFields(event),
  });
}

/** The twelve stored fields of a reminder, as they stand (an absent one as null). */
export function reminderToSyncFields(rule: ReminderRule): FlatFields {
  return wellFormedFields({
    kind: syncValue(rule.kind),
    title: syncValue(rule.title),
    usesLunarCalendar: syncValue(rule.usesLunarCalendar),
    lunarMonth: syncValue(rule.lunarMonth),
    lunarDay: syncValue(rule.lunarDay),
    isLeapMonth: syncValue(rule.isLeapMonth),
    leapFallback: syncValue(rule.leapFallback),
    shortMonthFallback: syncValue(rule.shortMonthFallback),
    gregorianAnchor: syncValue(rule.gregorianAnchor),
    leadDays: syncValue(rule.leadDays),
    triggerTimeMinutes: syncValue(rule.triggerTimeMinutes),
    isEnabled: syncValue(rule.isEnabled),
  });
}

/** A field entry as received (texts well formed, as the device would store them), or null when it is not one. */
export function readFieldEntry(value: unknown): FieldEntry | null {
  if (!isJsonObject(value) || !Object.hasOwn(value, "v") || !isSyncValue(value.v)) return null;
  const v = typeof value.v === "string" ? wellFormedText(value.v) : value.v;
  return Number.isSafeInteger(value.t) ? { v, t: value.t as number } : null;
}

/** Stamped fields as received; entries that are not field entries are dropped. */
export function readStampedFields(value: unknown): StampedFields {
  const fields: StampedFields = {};
  if (!isJsonObject(value)) return fields;
  for (const [name, raw] of Object.entries(value)) {
    const entry = readFieldEntry(raw);
    if (entry) Object.defineProperty(fields, name, { value: entry, enumerable: true, writable: true, configurable: true });
  }
  return fields;
}
