/** The shell's sync duty: when to call for a sync of events and reminders. */
import { useEffect } from "react";
import { useAccount } from "../account/accountState";
import { runSync as runSyncEngine } from "../account/sync/syncRuntime";
import { useSyncState } from "../account/sync/syncState";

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

// Failures are the run's own business: it shows them through the sync state.
const runSync = (): void => void runSyncEngine();

/** The sync switch, the signed-in token and the program's sync run. */
export function useSyncSlot(): SyncSlot {
  return { on: useSyncState().enabled, token: useAccount().token, runSync };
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
