/**
 * The memory of shown notifications: their keys in local storage, oldest
 * first, and for the run also in memory, so a storage that refuses the write
 * cannot make the same notification show again every 30 seconds.
 */
export const FIRED_NOTIFICATIONS_KEY = "tidewell.notify.fired.v1";
export const MAX_REMEMBERED_FIRED_KEYS = 200;

/** The stored keys, oldest first; a missing or unreadable value, or one that is not a list of keys, is empty. */
export function readFiredKeys(): string[] {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(FIRED_NOTIFICATIONS_KEY) ?? "[]");
    return Array.isArray(value) && value.every((key) => typeof key === "string") ? value : [];
  } catch {
    return [];
  }
}

/** Stores the last `MAX_REMEMBERED_FIRED_KEYS` keys; a refused write is ignored (the run's memory still holds them). */
export function writeFiredKeys(keys: readonly string[]): void {
  try {
    localStorage.setItem(FIRED_NOTIFICATIONS_KEY, JSON.stringify(keys.slice(-MAX_REMEMBERED_FIRED_KEYS)));
  } catch {
    // Storage full or unavailable.
  }
}

export interface FiredKeyMemory {
  /** The keys shown so far: the stored ones, read afresh, and those shown in this run. */
  shownKeys(): Set<string>;
  /** Remembers keys just shown, in the order shown, after the stored ones. */
  remember(shown: readonly string[]): void;
}

export function createFiredKeyMemory(): FiredKeyMemory {
  const shownThisRun = new Set<string>();
  return {
    shownKeys: () => new Set([...readFiredKeys(), ...shownThisRun]),
    remember(shown) {
      for (const key of shown) shownThisRun.add(key);
      writeFiredKeys([...readFiredKeys(), ...shown]);
    },
  };
}
