/** The sync switch and the state of the runs, one value in memory with listeners. */
import { createStore, useStore } from "../../shared/store";
import type { CatalogKey } from "../../words/catalog";
import { readStoredString, SYNC_ENABLED_KEY } from "./syncStorage";

export interface SyncState {
  /** The user's switch. */
  readonly enabled: boolean;
  /** A run is under way. */
  readonly syncing: boolean;
  /** When the last successful run of this program run ended (epoch ms). */
  readonly lastDone: number | null;
  /** The catalog key of the last run's failure. */
  readonly error: CatalogKey | null;
  /** The account signed in is not the one synced before: the switch went off until the user agrees again. */
  readonly accountChanged: boolean;
  /** Some stored records could not be read, so no deletion of that kind is sent. */
  readonly deletionsHeld: boolean;
}

const syncStore = createStore<SyncState>({
  enabled: readStoredString(SYNC_ENABLED_KEY) === "1",
  syncing: false,
  lastDone: null,
  error: null,
  accountChanged: false,
  deletionsHeld: false,
});

export const syncState = { get: syncStore.get, subscribe: syncStore.subscribe };

export function updateSyncState(part: Partial<SyncState>): void {
  syncStore.set({ ...syncStore.get(), ...part });
}

export function useSyncState(): SyncState {
  return useStore(syncStore);
}
