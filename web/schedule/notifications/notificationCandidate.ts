/** A notification to show at a local time, the one shape every source is planned into. */
import { alarmReading, type EventLead } from "./lateAlarms";
import type { NotificationText } from "./notificationText";

export interface NotificationCandidate extends NotificationText {
  /** `notificationIdFor` of the key; delivery goes by key, never by this number. */
  readonly id: number;
  /** Names the source and the day; unique across sources and remembered once shown. */
  readonly key: string;
  /** Epoch milliseconds at which it is due. */
  readonly at: number;
  /** Set for an alarm ahead of an event, whose text depends on how late it is shown. */
  readonly lead?: EventLead;
}

/** A 32-bit string hash of the key (h = 31·h + code unit), as a whole number from 1 to 2^31. */
export function notificationIdFor(key: string): number {
  let h = 0;
  for (let i = 0; i < key.length; i++) h = (Math.imul(31, h) + key.charCodeAt(i)) | 0;
  return h === 0 ? 1 : Math.abs(h);
}

export function notificationCandidate(key: string, at: number, text: NotificationText, lead?: EventLead): NotificationCandidate {
  const candidate = { id: notificationIdFor(key), key, at, title: text.title, body: text.body };
  return lead ? { ...candidate, lead } : candidate;
}

/** The text to show at `now`; null for an alarm whose event is over. */
export function textShownAt(candidate: NotificationCandidate, now: number): NotificationText | null {
  if (!candidate.lead) return candidate;
  switch (alarmReading(candidate.at, candidate.lead.endsAt, now)) {
    case "withLead":
      return candidate;
    case "plain":
      return candidate.lead.plain;
    case "ended":
      return null;
  }
}

/** Earliest first; Array.prototype.sort is stable, so equal times keep the order they were planned in. */
export function sortByDueTime(candidates: NotificationCandidate[]): NotificationCandidate[] {
  return candidates.sort((a, b) => a.at - b.at);
}
