/**
 * The schedule screen's list: the upcoming events and every reminder, each
 * with its date and sub-line, ordered by date with undated entries last.
 * The order is kept as plain numbers so that a long list costs little until
 * its rows are drawn.
 */
import { dayKeyFromNumber, dayNumber, type DayKey, type DayNumber } from "../calendar-core/dayKey";
import type { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import type { CatalogKey } from "../words/catalog";
import type { UiLanguage } from "../words/languages";
import { translate } from "../words/translate";
import { upcomingOccurrenceNumbers } from "./eventsInRange";
import { isRepeatingLocalEvent } from "./expandOccurrences";
import type { NotificationPermissionState } from "./notifications/notificationPermission";
import { reminderOccurrences } from "./reminderDates";
import type { ReminderRule } from "./reminderRule";
import type { ScheduleEvent } from "./scheduleEvent";
import { eventTimeLabel } from "./timeLabels";
import { allSteps } from "../shared/idleSlices";

export const SCHEDULE_FILTERS = ["all", "events", "reminders"] as const;
export type ScheduleFilter = (typeof SCHEDULE_FILTERS)[number];

/** What a row opens: an event (with the clicked occurrence of a series) or a reminder. */
export type ScheduleTarget =
  | { readonly kind: "event"; readonly record: ScheduleEvent; readonly occurrence: DayKey | null }
  | { readonly kind: "reminder"; readonly rule: ReminderRule };

export interface ScheduleEntry {
  readonly date: DayKey | null;
  /** Unique in the list. */
  readonly key: string;
  readonly isReminder: boolean;
  readonly title: string;
  readonly subLine: string;
  readonly opens: ScheduleTarget;
}

export interface ScheduleListInput {
  readonly events: readonly ScheduleEvent[];
  readonly reminders: readonly ReminderRule[];
  readonly today: DayKey;
  /** The region's lunar month table; null while it is not loaded. */
  readonly lunarTable: LunarMonthTable | null;
  readonly filter: ScheduleFilter;
  readonly language: UiLanguage;
  /** Null until the first answer, when no badge is shown yet. */
  readonly permission: NotificationPermissionState | null;
}

const SEPARATOR = " · ";

/*
 * A row of the list is one number: its day (offset to stay positive; undated
 * rows on a day after every real one) times POSITION_SPAN plus its record's
 * position (an event's index in its store, a reminder's index from
 * REMINDERS_FROM on). Ordering the numbers orders the rows by date, then
 * events before reminders, then store order, and a row's texts are made only
 * when it is drawn. A new event leaves every other row's number as it was.
 */
const POSITION_SPAN = 2 ** 22;
/** Above the index of any event local storage can hold. */
const REMINDERS_FROM = 2 ** 21;
/** Above the day number of any four-digit year's day. */
const DAY_OFFSET = 2 ** 22;
const UNDATED = DAY_OFFSET;

const rowKey = (day: DayNumber | null, position: number) => ((day ?? UNDATED) + DAY_OFFSET) * POSITION_SPAN + position;

/** The list's rows in order, from the records they were built of. */
export interface ScheduleOrder {
  readonly events: readonly ScheduleEvent[];
  readonly reminders: readonly ReminderRule[];
  /** Every row, ascending (see `rowKey`). */
  readonly rows: Float64Array;
}

/**
 * Orders every row of the list for `today`: the upcoming occurrences of each
 * event and the next date of each reminder (lunar ones undated while `lunarTable` is null).
 */
export function scheduleOrder(
  events: readonly ScheduleEvent[],
  reminders: readonly ReminderRule[],
  today: DayKey,
  lunarTable: LunarMonthTable | null,
): ScheduleOrder {
  return allSteps(scheduleOrderSteps(events, reminders, today, lunarTable));
}

/**
 * Records ordered per step. A record costs some microseconds once the engine
 * has compiled the code and several times that the first time, so a step
 * stays well under a millisecond at worst.
 */
export const ORDERED_PER_STEP = 32;

/**
 * `scheduleOrder` as a run of steps of at most `ORDERED_PER_STEP` records, so
 * that a caller can stop between any two and let the page answer input.
 */
export function* scheduleOrderSteps(
  events: readonly ScheduleEvent[],
  reminders: readonly ReminderRule[],
  today: DayKey,
  lunarTable: LunarMonthTable | null,
): Generator<void, ScheduleOrder, void> {
  const keys: number[] = [];
  const todayNumber = dayNumber(today);
  for (let position = 0; position < events.length; position++) {
    for (const day of upcomingOccurrenceNumbers(events[position]!, todayNumber)) keys.push(rowKey(day, position));
    if ((position + 1) % ORDERED_PER_STEP === 0) yield;
  }
  for (let index = 0; index < reminders.length; index++) {
    const rule = reminders[index]!;
    const canDate = !rule.usesLunarCalendar || rule.kind === "countdown" || lunarTable !== null;
    const [date = null] = canDate ? reminderOccurrences(rule, today, 1, lunarTable) : [];
    keys.push(rowKey(date === null ? null : dayNumber(date), REMINDERS_FROM + index));
    if ((index + 1) % ORDERED_PER_STEP === 0) yield;
  }
  return { events, reminders, rows: Float64Array.from(keys).sort() };
}

/** The rows of the event at `position`, ascending. */
function eventRows(event: ScheduleEvent, position: number, today: DayNumber): number[] {
  return upcomingOccurrenceNumbers(event, today).map((day) => rowKey(day, position));
}

/**
 * `previous` (made for the same reminders, `today` and `lunarTable`) brought
 * up to `events`, where the list differs from the one `previous` was made of
 * only in records replaced in place and records added at its end, as an edit
 * or a new event leaves it: only those records' rows are found, taken out and
 * put in, so a save costs the same at any number of records. Null when the
 * lists differ otherwise (a deletion, a reordering), for a full `scheduleOrder`.
 */
export function updatedScheduleOrder(
  previous: ScheduleOrder,
  events: readonly ScheduleEvent[],
  today: DayKey,
): ScheduleOrder | null {
  const before = previous.events;
  if (events.length < before.length) return null;
  const changed: number[] = [];
  for (let position = 0; position < events.length; position++) {
    if (position >= before.length || events[position] !== before[position]) changed.push(position);
  }
  // Beyond a few records a full ordering is as quick and simpler to trust.
  if (changed.length > 64) return null;
  const todayNumber = dayNumber(today);
  const removed: number[] = [];
  const added: number[] = [];
  for (const position of changed) {
    // A replaced record's rows are the ones its earlier version was given.
    if (position < before.length) removed.push(...eventRows(before[position]!, position, todayNumber));
    added.push(...eventRows(events[position]!, position, todayNumber));
  }
  const rows = withRowsChanged(previous.rows, removed.sort(ascending), added.sort(ascending));
  return rows && { events, reminders: previous.reminders, rows };
}

const ascending = (a: number, b: number) => a - b;

/** The first index of `rows` (ascending) from `from` on whose row is not below `row`. */
function firstNotBelow(rows: Float64Array, row: number, from: number): number {
  let low = from;
  let high = rows.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (rows[middle]! < row) low = middle + 1;
    else high = middle;
  }
  return low;
}

/**
 * `rows` without `removed` and with `added` (both ascending), still ascending,
 * copied in runs between the few places that change; null when a row to
 * remove is not there.
 */
function withRowsChanged(rows: Float64Array, removed: readonly number[], added: readonly number[]): Float64Array | null {
  const result = new Float64Array(rows.length - removed.length + added.length);
  let from = 0;
  let size = 0;
  const copyUpTo = (end: number) => {
    result.set(rows.subarray(from, end), size);
    size += end - from;
    from = end;
  };
  let r = 0;
  let a = 0;
  while (r < removed.length || a < added.length) {
    // The same row taken out and put back (an edit that kept a day) is taken out first.
    if (r < removed.length && (a >= added.length || removed[r]! <= added[a]!)) {
      const at = firstNotBelow(rows, removed[r++]!, from);
      if (rows[at] !== removed[r - 1]) return null;
      copyUpTo(at);
      from = at + 1;
    } else {
      copyUpTo(firstNotBelow(rows, added[a]!, from));
      result[size++] = added[a++]!;
    }
  }
  copyUpTo(rows.length);
  return result;
}

/** The rows the filter shows, in order. */
export function filteredRows(order: ScheduleOrder, filter: ScheduleFilter): Float64Array {
  if (filter === "all") return order.rows;
  const wanted = filter === "events" ? (position: number) => position < REMINDERS_FROM : (position: number) => position >= REMINDERS_FROM;
  return order.rows.filter((row) => wanted(row % POSITION_SPAN));
}

/** The record a row of `order` belongs to. */
export function rowRecord(order: ScheduleOrder, row: number): ScheduleEvent | ReminderRule {
  const position = row % POSITION_SPAN;
  return position < REMINDERS_FROM ? order.events[position]! : order.reminders[position - REMINDERS_FROM]!;
}

const joinParts = (parts: readonly (string | null)[]) => parts.filter((part): part is string => !!part).join(SEPARATOR);

/** The entry of one row of `order`; the texts are in `language`, the badge follows `permission`. */
export function scheduleEntry(
  order: ScheduleOrder,
  row: number,
  language: UiLanguage,
  permission: NotificationPermissionState | null,
): ScheduleEntry {
  const t = (key: string) => translate(language, key as CatalogKey);
  const position = row % POSITION_SPAN;
  const dayPart = Math.floor(row / POSITION_SPAN) - DAY_OFFSET;
  const date = dayPart === UNDATED ? null : dayKeyFromNumber(dayPart);
  if (position < REMINDERS_FROM) {
    const record = order.events[position]!;
    const repeating = isRepeatingLocalEvent(record);
    return {
      date,
      key: `e${record.id}${date}`,
      isReminder: false,
      title: record.title,
      subLine: joinParts([
        eventTimeLabel(record),
        t(`ScheduleStrings.recurrenceName.${record.recurrence}`),
        t(`ScheduleStrings.categoryName.${record.category}`),
      ]),
      opens: { kind: "event", record, occurrence: repeating ? date : null },
    };
  }
  const rule = order.reminders[position - REMINDERS_FROM]!;
  const state = !rule.isEnabled
    ? t("ReminderStrings.pausedLine")
    : permission !== null && permission !== "granted"
      ? t("ReminderStrings.silentBadge")
      : null;
  return {
    date,
    key: `r${rule.id}`,
    isReminder: true,
    title: rule.title,
    subLine: joinParts([t(`ReminderStrings.kindName.${rule.kind}`), state]),
    opens: { kind: "reminder", rule },
  };
}

/** Every entry of the list at once. */
export function scheduleEntries(input: ScheduleListInput): ScheduleEntry[] {
  const order = scheduleOrder(input.events, input.reminders, input.today, input.lunarTable);
  return Array.from(filteredRows(order, input.filter), (row) => scheduleEntry(order, row, input.language, input.permission));
}
