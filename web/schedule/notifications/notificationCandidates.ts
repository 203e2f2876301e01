/** The five sources merged into one list of candidates, earliest first. */
import type { DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import type { ReminderRule } from "../reminderRule";
import { astroNotifications, type AstroInput } from "./astroNotifications";
import {
  alarmIsDone,
  alarmsFirstDay,
  byDueTimeAndId,
  eventAlarmCandidate,
  MAX_EVENT_ALARMS,
  type EventAlarm,
  type EventAlarmInput,
  type IsDone,
  type IsShown,
} from "./eventAlarms";
import { holidayNotifications, type HolidayInput } from "./holidayNotifications";
import { sortByDueTime, type NotificationCandidate } from "./notificationCandidate";
import { NOTIFICATION_CATCH_UP_MS } from "./notificationCheck";
import { alarmPlanning, reminderPlanning } from "./keptRecordPlans";
import type { DateText } from "./reminderNotifications";
import { solarTermNotifications, type SolarTermInput } from "./solarTermNotices";
import { localDateOf } from "./zonedWallTime";
import { readDeviceTimeZone } from "../../astronomy/timeZones";
import { allSteps } from "../../shared/idleSlices";

/** What planning reads, in the order the shell passes it; a missing source contributes nothing. */
export interface NotificationInputs {
  readonly reminders: readonly ReminderRule[];
  /** The region's lunar month table; lunar reminders wait for it. */
  readonly lunarTable: LunarMonthTable | null | undefined;
  readonly dateText: DateText;
  readonly eventInput?: EventAlarmInput;
  readonly solarTermInput?: SolarTermInput;
  readonly astroInput?: AstroInput;
  readonly holidayInput?: HolidayInput;
}

/**
 * Records planned per step. A reminder's or an event's planning takes some
 * tens of microseconds once the engine has compiled it and several times that
 * the first time, so a step stays around a millisecond at worst; a record
 * planned before and unchanged since takes next to nothing.
 */
export const RECORDS_PER_STEP = 16;

/**
 * Planning as a run of steps, each planning at most `RECORDS_PER_STEP`
 * records, the event alarms' texts or one small source, so that a caller can stop between any two and
 * let the page answer input; the run's answer is the candidates, exactly as
 * one pass gives them (see `notificationCandidates`).
 */
export function* notificationCandidateSteps(
  inputs: NotificationInputs,
  now: number,
  isShown: IsShown,
): Generator<void, NotificationCandidate[], void> {
  const today = localDateOf(now);
  // Read afresh, not kept: what was planned in one zone is planned again in another.
  const zone = readDeviceTimeZone();
  const { reminders, lunarTable, dateText } = inputs;
  const planned: NotificationCandidate[] = [];
  // Rules in order, each one's firings in day order: the stable sort at the
  // end keeps equal times in that order.
  const reminderPlans = reminderPlanning(reminders, lunarTable, dateText, today, zone);
  for (let index = 0; index < reminders.length; index++) {
    for (const candidate of reminderPlans.candidatesOf(index)) planned.push(candidate);
    if (index % RECORDS_PER_STEP === RECORDS_PER_STEP - 1) yield;
  }
  reminderPlans.complete();
  yield;
  if (inputs.eventInput) {
    planned.push(...(yield* eventAlarmSteps(inputs.eventInput, now - NOTIFICATION_CATCH_UP_MS, now, zone, isShown)));
  }
  yield;
  if (inputs.solarTermInput) planned.push(...keptFor(inputs.solarTermInput, today, solarTermNotifications));
  yield;
  if (inputs.astroInput) planned.push(...keptFor(inputs.astroInput, today, astroNotifications));
  yield;
  if (inputs.holidayInput) planned.push(...keptFor(inputs.holidayInput, today, holidayNotifications));
  return sortByDueTime(planned);
}

/**
 * The last candidates of each small source's input, for the day they were
 * planned on. The shell keeps an input while its settings stay, so a save,
 * which changes only records, finds them here instead of working out the
 * year's sky events and holidays again (one of them alone outlasts a frame).
 */
const kept = new WeakMap<object, { readonly today: DayKey; readonly candidates: readonly NotificationCandidate[] }>();

function keptFor<I extends object>(input: I, today: DayKey, plan: (input: I, today: DayKey) => NotificationCandidate[]) {
  const last = kept.get(input);
  if (last?.today === today) return last.candidates;
  const candidates = plan(input, today);
  kept.set(input, { today, candidates });
  return candidates;
}

/**
 * Reminders, event alarms (from the start of the catch-up window), solar
 * terms, sky events and holidays, in that order, then sorted stably by due
 * time so equal times keep the source order.
 */
export function notificationCandidates(inputs: NotificationInputs, now: number, isShown: IsShown): NotificationCandidate[] {
  return allSteps(notificationCandidateSteps(inputs, now, isShown));
}

/**
 * The event alarms: each event's are put in their place among the ten
 * earliest kept so far (after those due with them, as a stable sort would),
 * so the ten kept at the end are the one-pass answer, and only they are worded.
 */
function* eventAlarmSteps(
  input: EventAlarmInput,
  base: number,
  now: number,
  zone: string,
  isShown: IsShown,
): Generator<void, NotificationCandidate[], void> {
  const isDone = alarmIsDone(isShown, now);
  const { events } = input;
  const alarmPlans = alarmPlanning(events, alarmsFirstDay(base), base, input.triggerTime, zone);
  const earliest: EventAlarm[] = [];
  for (let index = 0; index < events.length; index++) {
    for (const alarm of alarmPlans.alarmsOf(index)) keepIfAmongEarliest(earliest, alarm, isDone);
    if (index % RECORDS_PER_STEP === RECORDS_PER_STEP - 1) yield;
  }
  alarmPlans.complete();
  return earliest.map((alarm) => eventAlarmCandidate(input, alarm));
}

/** Puts `alarm` into `earliest` (in planning order, at most `MAX_EVENT_ALARMS`) if it is not done and comes early enough. */
function keepIfAmongEarliest(earliest: EventAlarm[], alarm: EventAlarm, isDone: IsDone): void {
  let at = earliest.length;
  while (at > 0 && byDueTimeAndId(earliest[at - 1]!, alarm) > 0) at--;
  if (at >= MAX_EVENT_ALARMS || isDone(alarm)) return;
  earliest.splice(at, 0, alarm);
  if (earliest.length > MAX_EVENT_ALARMS) earliest.pop();
}
