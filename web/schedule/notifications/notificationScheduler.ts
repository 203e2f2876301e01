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
import { notificationCandidates } from "./notificationCandidates";
import { NOTIFICATION_CHECK_INTERVAL_MS, runNotificationCheck } from "./notificationCheck";
import { readNotificationPermission } from "./notificationPermission";
import type { NotificationPlatform } from "./notificationPlatform";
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

/**
 * The page's planning entry point over a platform. Plans only inside the host
 * and only while notifications are granted; otherwise the list is emptied, so
 * a record deleted since the last planning cannot fire from it. Overlapping
 * plannings (each waits for the permission answer) install only the newest
 * one's list, never one from older inputs.
 */
export function createNotificationScheduler(platform: NotificationPlatform): ScheduleNotifications {
  const memory = createFiredKeyMemory();
  let generation = 0;
  let checkTimer: ReturnType<typeof setInterval> | undefined;

  return async (reminders, lunarTable, dateText, eventInput, solarTermInput, astroInput, holidayInput) => {
    const planning = ++generation;
    const granted = (await readNotificationPermission(platform, false)) === "granted";
    if (planning !== generation) return;
    if (!granted) {
      clearInterval(checkTimer);
      return;
    }
    // The edit that changed the inputs is drawn before planning takes the main thread.
    await platform.afterInputPaint?.();
    if (planning !== generation) return;
    const shown = memory.shownKeys();
    const started = performance.now();
    const candidates = notificationCandidates(
      { reminders, lunarTable, dateText, eventInput, solarTermInput, astroInput, holidayInput },
      Date.now(),
      (key) => shown.has(key),
    );
    // Named for the benches, which see where each pass falls beside the input that caused it;
    // only the last pass is kept, so a program left running gathers no entries.
    performance.clearMeasures("notification planning");
    performance.measure("notification planning", { start: started });
    clearInterval(checkTimer);
    const check = () => runNotificationCheck(candidates, Date.now(), memory, platform.show);
    check();
    checkTimer = setInterval(check, NOTIFICATION_CHECK_INTERVAL_MS);
  };
}
