/**
 * The shell's sync duty: when to call for a sync of events and reminders.
 * `useSyncSlot` is where the account work plugs in its sync switch, the
 * signed-in token and `runSync`; until then sync stays off and nothing runs.
 */
import { useEffect } from "react";

/** Sync runs this often while it is on and someone is signed in. */
export const SYNC_INTERVAL_MS = 900_000;
/** Quiet time after the last change of a list before its changes are synced. */
export const SYNC_AFTER_CHANGE_MS = 15_000;

export interface SyncSlot {
  /** The sync switch. */
  readonly on: boolean;
  /** The signed-in account's token, or null. */
  readonly token: string | null;
  /** Starts a run; returns at once while one is under way. Must keep its identity between drawings. */
  readonly runSync: () => void;
}

const OFF: SyncSlot = { on: false, token: null, runSync: () => {} };

/** The sync switch, token and run of the account work. */
export function useSyncSlot(): SyncSlot {
  return OFF;
}

/**
 * At once and every 15 minutes while active (started afresh when the switch or
 * the token changes), and 15 seconds after the last change of either list.
 */
export function useSyncTriggers({ on, token, runSync }: SyncSlot, events: unknown, reminders: unknown): void {
  const active = on && token !== null;
  useEffect(() => {
    if (!active) return;
    runSync();
    const timer = setInterval(runSync, SYNC_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [active, token, runSync]);
  useEffect(() => {
    if (!active) return;
    const timer = setTimeout(runSync, SYNC_AFTER_CHANGE_MS);
    return () => clearTimeout(timer);
  }, [active, token, runSync, events, reminders]);
}
