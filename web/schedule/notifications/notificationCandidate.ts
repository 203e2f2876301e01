/** A notification to show at a local time, the one shape every source is planned into. */

export interface NotificationText {
  readonly title: string;
  readonly body: string;
}

export interface NotificationCandidate extends NotificationText {
  /** `notificationIdFor` of the key; delivery goes by key, never by this number. */
  readonly id: number;
  /** Names the source and the day; unique across sources and remembered once shown. */
  readonly key: string;
  /** Epoch milliseconds at which it is due. */
  readonly at: number;
}

/** A 32-bit string hash of the key (h = 31·h + code unit), as a whole number from 1 to 2^31. */
export function notificationIdFor(key: string): number {
  let h = 0;
  for (let i = 0; i < key.length; i++) h = (Math.imul(31, h) + key.charCodeAt(i)) | 0;
  return h === 0 ? 1 : Math.abs(h);
}

export function notificationCandidate(key: string, at: number, text: NotificationText): NotificationCandidate {
  return { id: notificationIdFor(key), key, at, title: text.title, body: text.body };
}

/** Earliest first; Array.prototype.sort is stable, so equal times keep the order they were planned in. */
export function sortByDueTime(candidates: NotificationCandidate[]): NotificationCandidate[] {
  return candidates.sort((a, b) => a.at - b.at);
}
