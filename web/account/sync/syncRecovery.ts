/**
 * The shadow of a device that synced before and lost its own, rebuilt from
 * everything the service holds, the device's records and the baseline of its
 * last completed run (end time E, cursor C). A rebuilt record holds, for each
 * field, the service's entry where the device's value is to go out, and the
 * device's own value under the service's stamp where the service's value is
 * to come in; the run pushes against it, then takes in what it pulled of
 * every record it did not push and did not delete here.
 *
 * - Seen: a record numbered at or below C with every stamp at or before E.
 *   The service holds it as the device took it in, so a difference is the
 *   device's doing. (A service restored from an older copy holds older states
 *   only, which are seen too.)
 * - On both sides: a field goes out where the service's stamp is at or before
 *   E and either the record is seen or the device changed it after E; any
 *   other differing field comes in. So another device's edit after E is never
 *   overwritten; where both changed one field after E, the other device's
 *   value stays.
 * - On the service only: a live seen record that the device could have taken
 *   in was deleted here, and the deletion goes out; any other comes in (made
 *   or changed elsewhere since, or never taken in).
 * - Deleted on the service, held here: seen, it was revived here (an edit kept
 *   through the deletion, or an import) and goes out alive; else the deletion
 *   comes in.
 * - On the device only: it goes out whole, as a record the service never had.
 * - A record on both sides that the device cannot take in is quarantined with
 *   the device's values, as a run quarantines it: nothing but later edits goes
 *   out for it.
 */
import type { SyncBaseline } from "./syncBaseline";
import {
  flatFieldsOf,
  isTombstoned,
  kindOfKey,
  syncItemKey,
  type FlatFields,
  type LocalSyncItem,
  type StampedFields,
  type SyncKind,
  type SyncShadow,
} from "./syncRecords";
import { eventFromSyncFields, reminderFromSyncFields } from "./syncValidation";

/** Whether this device could store the service's record (it passes the checks of incoming records). */
function canHold(kind: SyncKind, key: string, fields: StampedFields): boolean {
  const flat = flatFieldsOf(fields);
  const id = key.slice(key.indexOf(":") + 1);
  return (kind === "event" ? eventFromSyncFields(id, flat) : reminderFromSyncFields(id, flat)) !== null;
}

export interface RebuiltShadow {
  /** The shadow to push against, with cursor 0. */
  readonly shadow: SyncShadow & { quarantine: Record<string, FlatFields | null> };
  /** The keys of records deleted here: their deletions go out, and nothing of them comes in. */
  readonly deletedHere: ReadonlySet<string>;
}

/** From `service`, a shadow filled by a pull from 0 with nothing applied. */
export function rebuildShadow(service: SyncShadow, local: readonly LocalSyncItem[], baseline: SyncBaseline): RebuiltShadow {
  const records: Record<string, StampedFields> = {};
  const quarantine: Record<string, FlatFields | null> = {};
  const seen = (key: string, fields: StampedFields) => {
    const seq = service.seqs && Object.hasOwn(service.seqs, key) ? service.seqs[key]! : Infinity;
    return seq <= baseline.cursor && Object.values(fields).every((entry) => entry.t <= baseline.endedAt);
  };
  const held = new Set<string>();

  for (const item of local) {
    const key = syncItemKey(item);
    held.add(key);
    if (!Object.hasOwn(service.records, key)) continue;
    const theirs = service.records[key]!;
    if (isTombstoned(theirs)) {
      records[key] = seen(key, theirs) ? theirs : unchanged(item.fields);
      continue;
    }
    if (!canHold(item.kind, key, theirs)) {
      records[key] = theirs;
      quarantine[key] = { ...item.fields };
      continue;
    }
    const ours = seen(key, theirs) || item.updatedAt > baseline.endedAt;
    const rebuilt: StampedFields = { ...theirs };
    for (const [name, value] of Object.entries(item.fields)) {
      const entry = Object.hasOwn(theirs, name) ? theirs[name] : undefined;
      if (entry?.v === value) continue;
      const goesOut = ours && (entry?.t ?? 0) <= baseline.endedAt;
      if (!goesOut) rebuilt[name] = { v: value, t: entry?.t ?? 0 };
    }
    records[key] = rebuilt;
  }

  const deletedHere = new Set<string>();
  for (const [key, theirs] of Object.entries(service.records)) {
    if (held.has(key)) continue;
    if (isTombstoned(theirs)) records[key] = theirs;
    else if (seen(key, theirs) && canHold(kindOfKey(key), key, theirs)) {
      records[key] = theirs;
      deletedHere.add(key);
    }
  }

  const shadow = { cursor: 0, records, accountEmail: service.accountEmail, quarantine, unsent: [], serviceIds: { ...service.serviceIds }, seqs: {} };
  return { shadow, deletedHere };
}

/** The device's values as the base: nothing of the record goes out. */
function unchanged(fields: FlatFields): StampedFields {
  const rebuilt: StampedFields = {};
  for (const [name, value] of Object.entries(fields)) rebuilt[name] = { v: value, t: 0 };
  return rebuilt;
}
