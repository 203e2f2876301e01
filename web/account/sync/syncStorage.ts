/**
 * Sync's local-storage keys and the reading of a stored shadow. The shadow
 * itself lives in the indexed database (syncShadowDatabase.ts); the key below
 * is where older builds kept it, read once to move it over.
 */
import { isJsonObject } from "../../shared/isJsonObject";
import { readStampedFields, type FlatFields, type StampedFields, type SyncShadow } from "./syncRecords";

export const SYNC_ENABLED_KEY = "tidewell.sync.enabled.v1";
export const SYNC_SHADOW_KEY = "tidewell.sync.shadow.v1";

/** The stored text, or null when there is none or storage cannot be read. */
export function readStoredString(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** Writes the text (null removes the key); a failure never throws and answers false. */
export function writeStoredString(key: string, text: string | null): boolean {
  try {
    if (text === null) localStorage.removeItem(key);
    else localStorage.setItem(key, text);
    return true;
  } catch {
    // Full or unavailable: the caller goes on without it.
    return false;
  }
}

/** A stored shadow read whole for `email`, mending what it can; null when it is not one of that account. */
export function readSyncShadow(stored: unknown, email: string): SyncShadow | null {
  if (!isJsonObject(stored) || stored.accountEmail !== email || !Number.isSafeInteger(stored.cursor) || !isJsonObject(stored.records)) {
    return null;
  }
  const records: Record<string, StampedFields> = {};
  for (const [key, fields] of Object.entries(stored.records)) records[key] = readStampedFields(fields);
  const quarantine: Record<string, FlatFields | null> = {};
  if (isJsonObject(stored.quarantine)) {
    for (const [key, fields] of Object.entries(stored.quarantine)) {
      quarantine[key] = isJsonObject(fields) ? ({ ...fields } as FlatFields) : null;
    }
  }
  const unsent = Array.isArray(stored.unsent) ? stored.unsent.filter((key): key is string => typeof key === "string" && Object.hasOwn(quarantine, key)) : [];
  const serviceIds: Record<string, string> = {};
  if (isJsonObject(stored.serviceIds)) {
    for (const [key, id] of Object.entries(stored.serviceIds)) if (typeof id === "string" && id !== "") serviceIds[key] = id;
  }
  const seqs: Record<string, number> = {};
  if (isJsonObject(stored.seqs)) {
    for (const [key, seq] of Object.entries(stored.seqs)) if (Number.isSafeInteger(seq)) seqs[key] = seq as number;
  }
  const shadow: SyncShadow = { cursor: Math.max(0, stored.cursor as number), records, accountEmail: email, quarantine, unsent, serviceIds, seqs };
  if (stored.resync === true) shadow.resync = true;
  return shadow;
}

/** A shadow with nothing synced yet, in the shape a stored one reads back in. */
export const newSyncShadow = (email: string): SyncShadow => readSyncShadow({ cursor: 0, records: {}, accountEmail: email }, email)!;

/** The shadow an older build kept in local storage, as parsed JSON; null when there is none or it is not JSON. */
export function readLegacyShadow(): Readonly<Record<string, unknown>> | null {
  const text = readStoredString(SYNC_SHADOW_KEY);
  if (text === null) return null;
  try {
    const parsed: unknown = JSON.parse(text);
    return isJsonObject(parsed) ? parsed : null;
  } catch {
    return null;
  }
}
