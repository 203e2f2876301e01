/**
 * An alarm ahead of an event may be shown late: the computer slept through it,
 * the program restarted, or the event came in from an import or a sync. Its
 * lead ("15 min before") is then no longer true, and once the event has begun
 * the alarm has nothing left to warn of.
 */
import type { NotificationText } from "./notificationCandidate";

/**
 * How long after its due time an alarm's lead still holds: leads are whole
 * minutes, and the check comes every 30 seconds.
 */
export const LEAD_HOLDS_MS = 60_000;

/** What an alarm ahead of an event carries besides its on-time text. */
export interface EventLead {
  /** Epoch milliseconds at which the event starts. */
  readonly startsAt: number;
  /** The text without the lead, which states the event's time plainly. */
  readonly plain: NotificationText;
}

/** With its lead while that holds, then plainly, and not at all once the event has started. */
export type AlarmReading = "withLead" | "plain" | "started";

export function alarmReading(dueAt: number, startsAt: number, now: number): AlarmReading {
  if (now - dueAt < LEAD_HOLDS_MS) return "withLead";
  return now < startsAt ? "plain" : "started";
}
