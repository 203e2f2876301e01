/** The check that shows each candidate that fell due recently and was not shown before. */
import { textShownAt, type NotificationCandidate } from "./notificationCandidate";
import type { FiredKeyMemory } from "./firedKeys";

/** How late a candidate may still be shown (the computer was off or asleep when it fell due). */
export const NOTIFICATION_CATCH_UP_MS = 12 * 60 * 60 * 1000;
export const NOTIFICATION_CHECK_INTERVAL_MS = 30_000;

/** Shows one notification now. */
export type ShowNotification = (title: string, body: string) => void;

/**
 * Shows, in list order, every candidate due at or before `now` and at most 12
 * hours ago whose key is not remembered, and remembers the shown keys. Writes
 * only when something was shown. An alarm shown late loses its lead; one whose
 * event is over is left out and not remembered, so an event moved later still
 * gets its alarm.
 */
export function runNotificationCheck(
  candidates: readonly NotificationCandidate[],
  now: number,
  memory: FiredKeyMemory,
  show: ShowNotification,
): void {
  const remembered = memory.shownKeys();
  const shown: string[] = [];
  for (const candidate of candidates) {
    if (candidate.at > now || now - candidate.at > NOTIFICATION_CATCH_UP_MS || remembered.has(candidate.key)) continue;
    const text = textShownAt(candidate, now);
    if (!text) continue;
    show(text.title, text.body);
    remembered.add(candidate.key);
    shown.push(candidate.key);
  }
  if (shown.length > 0) memory.remember(shown);
}
