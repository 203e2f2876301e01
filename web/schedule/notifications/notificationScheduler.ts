/**
 * Planning and delivery: each planning replaces the candidate list and
 * restarts the check, which runs at once and every 30 seconds over that list.
 */
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import type { ReminderRule } from "../reminderRule";
import type { AstroInput } from "./astroNotifications";
import type { EventAlarmInput } from "./eventAlarms";
import type { HolidayInput } from "./holidayNotifications";
import { createFiredKeyMemory } from "./firedKeys";
import type { NotificationCandidate } from "./notificationCandidate";
import { notificationCandidateSteps } from "./notificationCandidates";
import { NOTIFICATION_CHECK_INTERVAL_MS, runNotificationCheck } from "./notificationCheck";
import { readNotificationPermission } from "./notificationPermission";
import { stepsWithin } from "../../shared/idleSlices";
import type { NotificationPlatform, RunInSlices } from "./notificationPlatform";
import type { DateText } from "./reminderNotifications";
import type { SolarTermInput } from "./solarTermNotices";

export type ScheduleNotifications = (
  reminders: readonly ReminderRule[],
  lunarTable: LunarMonthTable | null | undefined,
  dateText: DateText,
  eventInput?: EventAlarmInput,
  solarTermInput?: SolarTermInput,
  astroInput?: AstroInput,
  holidayInput?: HolidayInput,
) => Promise<void>;

/** Named for the benches, which see where each slice falls beside the input that caused it. */
const PLANNING_MEASURE = "notification planning";

/**
 * The page's planning entry point over a platform. Plans only inside the host
 * and only while notifications are granted; otherwise the list is emptied, so
 * a record deleted since the last planning cannot fire from it. Overlapping
 * plannings (each waits for the permission answer) install only the newest
 * one's list, never one from older inputs; a planning under way when a newer
 * one starts is dropped, whatever slices it had left.
 */
export function createNotificationScheduler(platform: NotificationPlatform): ScheduleNotifications {
  const memory = createFiredKeyMemory();
  let generation = 0;
  let checkTimer: ReturnType<typeof setInterval> | undefined;
  let check: (() => void) | null = null;
  const startCheck = () => {
    clearInterval(checkTimer);
    if (check) checkTimer = setInterval(check, NOTIFICATION_CHECK_INTERVAL_MS);
  };
  let dropPlanning = () => {};

  return async (reminders, lunarTable, dateText, eventInput, solarTermInput, astroInput, holidayInput) => {
    const planning = ++generation;
    dropPlanning();
    const granted = (await readNotificationPermission(platform, false)) === "granted";
    if (planning !== generation) return;
    if (!granted) {
      check = null;
      clearInterval(checkTimer);
      return;
    }
    // The edit that changed the inputs is drawn before planning takes the main thread.
    await platform.afterInputPaint?.();
    if (planning !== generation) return;
    // The check waits for the new list: the old one may hold a record deleted
    // since, and what it showed meanwhile would be missing from `shown` below.
    clearInterval(checkTimer);
    const shown = memory.shownKeys();
    const steps = notificationCandidateSteps(
      { reminders, lunarTable, dateText, eventInput, solarTermInput, astroInput, holidayInput },
      Date.now(),
      (key) => shown.has(key),
    );
    // Only the last planning's slices are kept, so a program left running gathers no entries.
    performance.clearMeasures(PLANNING_MEASURE);
    const run = runSteps(steps, platform.inSlices);
    dropPlanning = run.drop;
    let candidates: NotificationCandidate[] | null;
    try {
      candidates = await run.candidates;
    } catch (error) {
      // A malformed stored record fails the planning: the previous list's check goes on.
      if (planning === generation) startCheck();
      throw error;
    }
    if (!candidates || planning !== generation) return;
    const list = candidates;
    check = () => runNotificationCheck(list, Date.now(), memory, platform.show);
    check();
    startCheck();
  };
}

type PlanningSteps = Generator<void, NotificationCandidate[], void>;

/**
 * Runs the steps in slices (each at least one step, then as many as its time
 * allows), or all at once without `inSlices`. The candidates are null once
 * dropped.
 */
function runSteps(steps: PlanningSteps, inSlices: RunInSlices = allAtOnce) {
  let settle: (candidates: NotificationCandidate[] | null) => void = () => {};
  let fail: (error: unknown) => void = () => {};
  const candidates = new Promise<NotificationCandidate[] | null>((resolve, reject) => {
    settle = resolve;
    fail = reject;
  });
  const stop = inSlices((timeLeft) => {
    const started = performance.now();
    try {
      const step = stepsWithin(steps, timeLeft);
      if (step.done) settle(step.value);
      return step.done === true;
    } catch (error) {
      fail(error);
      return true;
    } finally {
      performance.measure(PLANNING_MEASURE, { start: started });
    }
  }, PLANNING_MEASURE);
  return {
    candidates,
    drop: () => {
      stop();
      settle(null);
    },
  };
}

/** One slice with no end to its time. */
const allAtOnce: RunInSlices = (slice) => {
  slice(() => true);
  return () => {};
};
