/** Sky-event notices: the planned astronomical alerts, each at the trigger time of its fire day. */
import { addDays, todayString, type DayKey } from "../../calendar-core/dayKey";
import { planAstroAlerts, type AstroAlert } from "../../astronomy/astroAlerts";
import { ASTRO_TABLE } from "../../astronomy/astroTable";
import type { AstroAlertSettings } from "../../settings/astroAlertSettings";
import { notificationCandidate, type NotificationCandidate } from "./notificationCandidate";
import type { NotificationText } from "./notificationText";
import { zonedWallTimeToEpoch } from "./zonedWallTime";

export interface AstroInput {
  /** The setting `astroAlerts`. */
  readonly settings: AstroAlertSettings;
  readonly triggerTime: number;
  readonly text: (alert: AstroAlert) => NotificationText;
}

export function astroNotifications(input: AstroInput, today: DayKey = todayString()): NotificationCandidate[] {
  return planAstroAlerts(ASTRO_TABLE, input.settings, addDays(-1, today)).map((alert) =>
    notificationCandidate(alert.id, zonedWallTimeToEpoch(alert.fireDate, input.triggerTime), input.text(alert)),
  );
}
