/**
 * An alarm ahead of an event may be shown late: the computer slept through it,
 * the program restarted, or the event came in from an import or a sync. Its
 * lead ("15 min before") is then no longer true, but while the event is under
 * way the alarm still tells of it; only once the event is over has it nothing
 * left to say.
 */
import type { NotificationText } from "./notificationText";

/**
 * How long after its due time an alarm's lead still holds: leads are whole
 * minutes, and the check comes every 30 seconds.
 */
export const LEAD_HOLDS_MS = 60_000;

/** What an alarm ahead of an event carries besides its on-time text. */
export interface EventLead {
  /** Epoch milliseconds at which the event ends (an all-day one at the midnight after its last day). */
  readonly endsAt: number;
  /** The text without the lead, which states the event's time plainly. */
  readonly plain: NotificationText;
}

/** With its lead while that holds, then plainly until the event ends, and not at all after that. */
export type AlarmReading = "withLead" | "plain" | "ended";

export function alarmReading(dueAt: number, endsAt: number, now: number): AlarmReading {
  if (now - dueAt < LEAD_HOLDS_MS) return "withLead";
  return now < endsAt ? "plain" : "ended";
}
