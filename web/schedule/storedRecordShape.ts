/**
 * Stored events and reminders read back into the shape every screen and
 * planner relies on. Storage can hold records an older build, a hand edit or a
 * faulty import wrote; one field of the wrong type would otherwise make a
 * repeat expansion or a date lookup throw and blank the calendar. A field with
 * a defined default is mended to it, an optional field of the wrong type is
 * dropped, and a record that cannot be mended (no real first day, an unknown
 * repeat or kind) is refused, so the store keeps its stored text aside.
 */
import { validDayKey } from "../calendar-core/dayKey";
import { isJsonObject } from "../shared/isJsonObject";
import { isOneOf } from "../words/valueLists";
import type { ReminderRule } from "./reminderRule";
import type { ScheduleEvent } from "./scheduleEvent";
import {
  LEAP_FALLBACKS,
  RECURRENCE_VALUES,
  REMINDER_KINDS,
  SHORT_MONTH_FALLBACKS,
} from "./valueLists";

type StoredObject = Readonly<Record<string, unknown>>;

/** What happens to a field whose stored value fails its check. */
type Mend =
  | { readonly to: (record: StoredObject) => unknown }
  /** An optional field: the field is left out. */
  | "drop"
  /** Nothing sensible can stand in: the whole record is unreadable. */
  | "refuse";

interface FieldRule {
  /** Whether the stored value (undefined when the field is missing) can be used as it is. */
  readonly valid: (value: unknown) => boolean;
  readonly mend: Mend;
}

const isText = (value: unknown) => typeof value === "string";
const isBoolean = (value: unknown) => typeof value === "boolean";
const isDay = (value: unknown) => validDayKey(value) !== null;
const isIntegerIn = (low: number, high: number) => (value: unknown) =>
  Number.isInteger(value) && (value as number) >= low && (value as number) <= high;
const orNull = (check: (value: unknown) => boolean) => (value: unknown) => value === null || check(value);
const orAbsent = (check: (value: unknown) => boolean) => (value: unknown) => value === undefined || check(value);
const oneOf = (list: readonly unknown[]) => (value: unknown) => isOneOf(list, value);
const to = (value: unknown): Mend => ({ to: () => value });

// One plain test each, shared by the rules and the sound paths below.
const isTextNullOrAbsent = (value: unknown) => value === undefined || value === null || typeof value === "string";
const isMinuteOfDay = isIntegerIn(0, 1439);
const isMinutesOrAbsent = orAbsent(isMinuteOfDay);
const isChangeTime = orAbsent(Number.isInteger);
const isAlarmOffset = isIntegerIn(0, Number.MAX_SAFE_INTEGER);
const isLunarMonth = isIntegerIn(1, 12);
const isLunarDay = isIntegerIn(1, 30);
const isLeadDays = isIntegerIn(0, 365);
function isDayList(value: unknown): boolean {
  if (!Array.isArray(value)) return false;
  for (let i = 0; i < value.length; i++) if (!isDay(value[i])) return false;
  return true;
}
const optionalText: FieldRule = { valid: isTextNullOrAbsent, mend: "drop" };
const optionalMinutes: FieldRule = { valid: isMinutesOrAbsent, mend: "drop" };
const changeTime: FieldRule = { valid: isChangeTime, mend: "drop" };

/** The rules in field order, as a list: a store's load reads thousands of records with one. */
type FieldRules = readonly (readonly [string, FieldRule])[];

/** In field order; a rule may read fields that stand before it, already mended. */
const EVENT_RULES: Readonly<Record<Exclude<keyof ScheduleEvent, "id">, FieldRule>> = {
  source: { valid: isText, mend: to("local") },
  title: { valid: isText, mend: to("") },
  start: { valid: isDay, mend: "refuse" },
  end: { valid: isDay, mend: { to: (record) => record.start } },
  recurrence: { valid: oneOf(RECURRENCE_VALUES), mend: "refuse" },
  excludedDates: {
    valid: isDayList,
    mend: { to: (record) => (Array.isArray(record.excludedDates) ? record.excludedDates.filter(isDay) : []) },
  },
  repeatUntil: { valid: orNull(isDay), mend: to(null) },
  // Exported as stored: a missing or null category, or one this build does not know, is kept;
  // only a value that is not text at all is mended.
  category: { valid: isTextNullOrAbsent, mend: to("personal") },
  isAllDay: { valid: orAbsent(isBoolean), mend: "drop" },
  startMinutes: optionalMinutes,
  endMinutes: optionalMinutes,
  timeZoneID: optionalText,
  // No alarm rather than one the user never set.
  alarmOffsetMinutes: { valid: orNull(isAlarmOffset), mend: to(null) },
  location: optionalText,
  url: optionalText,
  tagsRaw: optionalText,
  colorToken: optionalText,
  notes: optionalText,
  _mtime: changeTime,
};

const EVENT_RULE_LIST: FieldRules = Object.entries(EVENT_RULES);

/** The values a new reminder takes from the settings, which a mended one takes too. */
export interface ReminderDefaults {
  readonly leadDays: number;
  readonly triggerTimeMinutes: number;
}

function reminderRules(defaults: ReminderDefaults): Readonly<Record<Exclude<keyof ReminderRule, "id">, FieldRule>> {
  return {
    kind: { valid: oneOf(REMINDER_KINDS), mend: "refuse" },
    title: { valid: isText, mend: to("") },
    // Two kinds fix their calendar; for birthdays and anniversaries a guess would move the date.
    usesLunarCalendar: {
      valid: isBoolean,
      mend: {
        to: (record) => (record.kind === "lunarRecurring" ? true : record.kind === "countdown" ? false : undefined),
      },
    },
    lunarMonth: { valid: orNull(isLunarMonth), mend: to(null) },
    lunarDay: { valid: orNull(isLunarDay), mend: to(null) },
    isLeapMonth: { valid: isBoolean, mend: to(false) },
    leapFallback: { valid: oneOf(LEAP_FALLBACKS), mend: to("sameDayInNormalMonth") },
    shortMonthFallback: { valid: oneOf(SHORT_MONTH_FALLBACKS), mend: to("lastDayOfMonth") },
    gregorianAnchor: { valid: orNull(isDay), mend: to(null) },
    leadDays: { valid: isLeadDays, mend: to(defaults.leadDays) },
    triggerTimeMinutes: { valid: isMinuteOfDay, mend: to(defaults.triggerTimeMinutes) },
    isEnabled: { valid: isBoolean, mend: to(true) },
    _mtime: changeTime,
  };
}

/**
 * The record itself when every field passes (so a sound list is read back
 * unchanged), else a copy with the failing fields mended, keeping the stored
 * field order (a missing field is added last); null when a field is refused
 * or a mend yields nothing.
 */
function mendRecord(stored: StoredObject, rules: FieldRules): StoredObject | null {
  // A sound record, as nearly every stored one is, is checked in one plain pass. A parsed
  // object inherits only from Object.prototype, which has none of the fields' names.
  for (let i = 0; i < rules.length; i++) {
    const entry = rules[i]!;
    if (!entry[1].valid(stored[entry[0]])) return mendFrom(stored, rules, i);
  }
  return stored;
}

/** A copy of `stored` mended from its `first` failing rule on (see `mendRecord`). */
function mendFrom(stored: StoredObject, rules: FieldRules, first: number): StoredObject | null {
  const mended = copyOf(stored);
  for (let i = first; i < rules.length; i++) {
    const [field, rule] = rules[i]!;
    if (rule.valid(Object.hasOwn(mended, field) ? mended[field] : undefined)) continue;
    if (rule.mend === "refuse") return null;
    if (rule.mend === "drop") {
      delete mended[field];
      continue;
    }
    const replacement = rule.mend.to(mended);
    if (replacement === undefined) return null;
    setField(mended, field, replacement);
  }
  return mended;
}

function copyOf(stored: StoredObject): Record<string, unknown> {
  const copy: Record<string, unknown> = {};
  for (const [field, value] of Object.entries(stored)) setField(copy, field, value);
  return copy;
}

/** defineProperty, so a stored "__proto__" stays a plain field. */
function setField(target: Record<string, unknown>, field: string, value: unknown): void {
  Object.defineProperty(target, field, { value, enumerable: true, writable: true, configurable: true });
}

/**
 * Whether a stored event passes every rule of EVENT_RULES as it stands. The
 * same tests, field by field in the rules' order, written out: a start reads
 * thousands of records, and a walk of the rule list (a lookup by field name
 * and a call through the rule for each field) costs the engine several times
 * as much while its code is still cold. The list stays what mends a record
 * that fails here; the tests hold the two to the same answers.
 */
function isSoundEvent(stored: StoredObject): boolean {
  return (
    isText(stored.source) &&
    isText(stored.title) &&
    isDay(stored.start) &&
    isDay(stored.end) &&
    isOneOf(RECURRENCE_VALUES, stored.recurrence) &&
    isDayList(stored.excludedDates) &&
    (stored.repeatUntil === null || isDay(stored.repeatUntil)) &&
    isTextNullOrAbsent(stored.category) &&
    (stored.isAllDay === undefined || isBoolean(stored.isAllDay)) &&
    isMinutesOrAbsent(stored.startMinutes) &&
    isMinutesOrAbsent(stored.endMinutes) &&
    isTextNullOrAbsent(stored.timeZoneID) &&
    (stored.alarmOffsetMinutes === null || isAlarmOffset(stored.alarmOffsetMinutes)) &&
    isTextNullOrAbsent(stored.location) &&
    isTextNullOrAbsent(stored.url) &&
    isTextNullOrAbsent(stored.tagsRaw) &&
    isTextNullOrAbsent(stored.colorToken) &&
    isTextNullOrAbsent(stored.notes) &&
    isChangeTime(stored._mtime)
  );
}

/** `isSoundEvent` for reminders: every rule of `reminderRules` passes as the record stands. */
function isSoundReminder(stored: StoredObject): boolean {
  return (
    isOneOf(REMINDER_KINDS, stored.kind) &&
    isText(stored.title) &&
    isBoolean(stored.usesLunarCalendar) &&
    (stored.lunarMonth === null || isLunarMonth(stored.lunarMonth)) &&
    (stored.lunarDay === null || isLunarDay(stored.lunarDay)) &&
    isBoolean(stored.isLeapMonth) &&
    isOneOf(LEAP_FALLBACKS, stored.leapFallback) &&
    isOneOf(SHORT_MONTH_FALLBACKS, stored.shortMonthFallback) &&
    (stored.gregorianAnchor === null || isDay(stored.gregorianAnchor)) &&
    isLeadDays(stored.leadDays) &&
    isMinuteOfDay(stored.triggerTimeMinutes) &&
    isBoolean(stored.isEnabled) &&
    isChangeTime(stored._mtime)
  );
}

/** `readStoredEvent` by the rules alone, never the sound path. */
export function mendStoredEvent(stored: unknown): ScheduleEvent | null {
  if (!isJsonObject(stored) || typeof stored.id !== "string") return null;
  return mendRecord(stored, EVENT_RULE_LIST) as ScheduleEvent | null;
}

/** A stored event in a shape every screen and planner can use, or null when it cannot be mended. */
export function readStoredEvent(stored: unknown): ScheduleEvent | null {
  if (isJsonObject(stored) && typeof stored.id === "string" && isSoundEvent(stored)) return stored as unknown as ScheduleEvent;
  return mendStoredEvent(stored);
}

/**
 * The reader of stored reminders in a shape every screen and planner can use:
 * each answer is the rule, or null when it cannot be mended; a rule on the
 * lunar calendar needs its month and day. One reader serves a whole load.
 */
export function storedReminderReader(defaults: ReminderDefaults): (stored: unknown) => ReminderRule | null {
  const mend = storedReminderMender(defaults);
  return (stored) => {
    if (!isJsonObject(stored) || typeof stored.id !== "string" || !isSoundReminder(stored)) return mend(stored);
    const rule = stored as unknown as ReminderRule;
    return lacksLunarDate(rule) ? null : rule;
  };
}

/** A rule on the lunar calendar without its month or day: nothing can place it. */
function lacksLunarDate(rule: ReminderRule): boolean {
  return rule.usesLunarCalendar && (rule.lunarMonth === null || rule.lunarDay === null);
}

/** `storedReminderReader` by the rules alone, never the sound path. */
export function storedReminderMender(defaults: ReminderDefaults): (stored: unknown) => ReminderRule | null {
  const rules: FieldRules = Object.entries(reminderRules(defaults));
  return (stored) => {
    if (!isJsonObject(stored) || typeof stored.id !== "string") return null;
    const rule = mendRecord(stored, rules) as ReminderRule | null;
    return rule === null || lacksLunarDate(rule) ? null : rule;
  };
}
