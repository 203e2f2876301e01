/**
 * What sync needs to stay safe without its shadow, kept in local storage
 * beside the records: the shadow lives in the indexed database, and the two
 * can part (the database deleted, damaged or failing to open while local
 * storage stays). A device that finds no shadow but a baseline of the same
 * account has synced before and knows it lost its base; a device without one
 * syncs for the first time.
 */
import { isJsonObject } from "../../shared/isJsonObject";
import { readStoredString, writeStoredString } from "./syncStorage";

export const SYNC_BASELINE_KEY = "tidewell.sync.baseline.v1";

export interface SyncBaseline {
  /** The account this profile last completed a run with. */
  readonly accountEmail: string;
  /** When that run ended (epoch ms, the device's clock): every record it took in was stamped at or before. */
  readonly endedAt: number;
  /** The cursor it ended with: every record numbered at or below was taken in as the service held it then. */
  readonly cursor: number;
}

export interface SyncBaselineStore {
  /** The stored baseline, or null when there is none or it does not read as one. */
  read(): SyncBaseline | null;
  /** Stores it; false when storage refused (the one stored before stays). */
  write(baseline: SyncBaseline): boolean;
}

export function createSyncBaselineStore(key: string = SYNC_BASELINE_KEY): SyncBaselineStore {
  return {
    read() {
      const text = readStoredString(key);
      if (text === null) return null;
      let stored: unknown;
      try {
        stored = JSON.parse(text);
      } catch {
        return null;
      }
      if (!isJsonObject(stored) || typeof stored.accountEmail !== "string") return null;
      if (!Number.isSafeInteger(stored.endedAt) || !Number.isSafeInteger(stored.cursor)) return null;
      return { accountEmail: stored.accountEmail, endedAt: stored.endedAt as number, cursor: stored.cursor as number };
    },
    write: (baseline) => writeStoredString(key, JSON.stringify(baseline)),
  };
}
