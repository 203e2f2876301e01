/** Holiday, make-up-day and festival notices: the planned holiday alerts, each at the trigger time of its fire day. */
import { addDays, todayString, type DayKey } from "../../calendar-core/dayKey";
import { planHolidayAlerts, type HolidayAlert } from "../../holidays/holidayAlerts";
import type { HolidayIndex } from "../../holidays/holidayIndex";
import { notificationCandidate, type NotificationCandidate } from "./notificationCandidate";
import type { NotificationText } from "./notificationText";
import { zonedWallTimeToEpoch } from "./zonedWallTime";

export interface HolidayInput {
  /** The setting `holidayAlerts`. */
  readonly enabled: boolean;
  /** The primary holiday region code. */
  readonly primary: string | undefined;
  readonly extras: readonly string[];
  readonly calendar: HolidayIndex;
  readonly showEthnicFestivals: boolean;
  readonly triggerTime: number;
  readonly text: (alert: HolidayAlert) => NotificationText;
}

/** No lunar dates are passed, so no lunar festival is planned. */
export function holidayNotifications(input: HolidayInput, today: DayKey = todayString()): NotificationCandidate[] {
  const alerts = planHolidayAlerts(input.enabled, addDays(-1, today), input.primary, input.extras, input.calendar, {
    showEthnicFestivals: input.showEthnicFestivals,
  });
  return alerts.map((alert) =>
    notificationCandidate(alert.id, zonedWallTimeToEpoch(alert.fireDate, input.triggerTime), input.text(alert)),
  );
}
