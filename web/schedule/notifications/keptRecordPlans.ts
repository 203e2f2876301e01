/**
 * What the last complete planning planned for each record, reused by the next
 * for the records it still holds: a change replaces a record, never alters it
 * in place, so a save plans again only the records it touched. Only the last
 * planning's list is kept, so a deleted record's plan goes at the next one.
 * Plans sit in arrays beside the records, not in a map by record: hashing
 * every record anew costs a first planning more than a millisecond.
 */
import type { DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import type { ReminderRule } from "../reminderRule";
import type { ScheduleEvent } from "../scheduleEvent";
import { eventAlarmsFrom, type EventAlarm } from "./eventAlarms";
import type { NotificationCandidate } from "./notificationCandidate";
import { readsLunarTable, reminderCandidates, type DateText } from "./reminderNotifications";

/** Records not found near their place before the list counts as reordered and a map of it is made. */
const MISSES_BEFORE_MAP = 32;

/**
 * Where each record of a list stood in `previous` (-1: not there), asked in
 * the list's order. A list handed back after a save holds its records where
 * they were, or moved by the records added or deleted before them: each is
 * looked for there first. A map of `previous` is made only for a list that
 * holds some of its records but many elsewhere; a list of records all new (read
 * again from storage) would find nothing in it.
 */
export function placeFinder<R>(previous: readonly R[]): (record: R, index: number) => number {
  let shift = 0;
  let found = 0;
  let misses = 0;
  let byRecord: Map<R, number> | null = null;
  return (record, index) => {
    const near = index + shift;
    if (previous[near] === record) {
      found++;
      return near;
    }
    if (previous[near + 1] === record || previous[near - 1] === record) {
      found++;
      shift += previous[near + 1] === record ? 1 : -1;
      return index + shift;
    }
    if (!byRecord) {
      if (++misses <= MISSES_BEFORE_MAP || found === 0) return -1;
      byRecord = new Map(previous.map((earlier, at) => [earlier, at]));
    }
    const at = byRecord.get(record);
    if (at === undefined) return -1;
    shift = at - index;
    return at;
  };
}

/** One planning's plans, record by record, beside the records they were made for. */
interface RecordPlans<R, P> {
  readonly records: readonly R[];
  readonly plans: readonly P[];
}

/**
 * One planning over `records`: `planOf(index)` (asked once per index, in
 * order) reuses the plan `last` holds for the same record when `stillHolds`
 * says it answers for this planning, and makes it with `plan` otherwise;
 * `complete` answers the plans for the next planning to reuse.
 */
function planningOver<R, P>(
  records: readonly R[],
  last: RecordPlans<R, P> | null,
  stillHolds: (record: R, kept: P) => boolean,
  plan: (record: R) => P,
) {
  const find = last && placeFinder(last.records);
  const plans = new Array<P>(records.length);
  return {
    planOf(index: number): P {
      const record = records[index]!;
      const at = find ? find(record, index) : -1;
      const kept = at >= 0 ? last!.plans[at]! : undefined;
      return (plans[index] = kept !== undefined && stillHolds(record, kept) ? kept : plan(record));
    },
    complete: (): RecordPlans<R, P> => ({ records, plans }),
  };
}

interface ReminderPlans extends RecordPlans<ReminderRule, readonly NotificationCandidate[]> {
  readonly today: DayKey;
  readonly dateText: DateText;
  readonly zone: string;
  /** Read only by rules whose days come from it: its arrival leaves the others planned. */
  readonly lunarTable: LunarMonthTable | null;
}

let lastReminders: ReminderPlans | null = null;

/**
 * One planning's reminder candidates, rule by rule (`candidatesOf` asked once
 * per index, in order); `complete` keeps them for the next planning.
 */
export function reminderPlanning(
  rules: readonly ReminderRule[],
  lunarTable: LunarMonthTable | null | undefined,
  dateText: DateText,
  today: DayKey,
  zone: string,
) {
  const table = lunarTable ?? null;
  const last = lastReminders;
  const reusable = last !== null && last.today === today && last.dateText === dateText && last.zone === zone ? last : null;
  const planning = planningOver(
    rules,
    reusable,
    (rule) => reusable!.lunarTable === table || !readsLunarTable(rule),
    (rule) => reminderCandidates(rule, table, dateText, today),
  );
  return {
    candidatesOf: planning.planOf,
    complete(): void {
      lastReminders = { ...planning.complete(), today, dateText, zone, lunarTable: table };
    },
  };
}

interface AlarmPlans extends RecordPlans<ScheduleEvent, readonly EventAlarm[]> {
  readonly first: DayKey;
  readonly triggerMinutes: number;
  readonly zone: string;
  /** No later than the base any of the alarms were found after. */
  readonly base: number;
}

let lastAlarms: AlarmPlans | null = null;

/**
 * One planning's event alarms (see `eventAlarmsFrom`), event by event, as
 * `reminderPlanning`. An event's alarms found after one base still answer for
 * a later base from the same first day while every one of them is due after
 * it: the occurrences looked at are the same, and one due after the later base
 * was due after the earlier one too, so none can come before them; fewer than
 * three found means no other was due after the earlier base.
 */
export function alarmPlanning(
  events: readonly ScheduleEvent[],
  first: DayKey,
  base: number,
  triggerMinutes: number,
  zone: string,
) {
  const last = lastAlarms;
  const reusable =
    last !== null && last.first === first && last.triggerMinutes === triggerMinutes && last.zone === zone && last.base <= base
      ? last
      : null;
  const planning = planningOver(
    events,
    reusable,
    (_, kept) => kept.every((alarm) => alarm.fireAt > base),
    (event) => eventAlarmsFrom(event, first, base, triggerMinutes),
  );
  return {
    alarmsOf: planning.planOf,
    complete(): void {
      lastAlarms = { ...planning.complete(), first, triggerMinutes, zone, base };
    },
  };
}
