/**
 * The two pure steps of a sync run: the push diff (local records against the
 * shadow → stamped changes for the service) and the apply step (the service's
 * records → the shadow and the local changes they call for). The device
 * resolves no conflict itself; the service keeps the newest stamp per field.
 */
import {
  DELETED_FIELD,
  flatFieldsOf,
  isTombstoned,
  kindOfKey,
  serviceIdOf,
  syncItemKey,
  syncRecordKey,
  type FieldEntry,
  type FlatFields,
  type LocalSyncItem,
  type StampedFields,
  type SyncChange,
  type SyncItem,
  type SyncShadow,
} from "./syncRecords";

const stampOf = (fields: StampedFields, name: string): number =>
  Object.hasOwn(fields, name) ? (fields[name] as FieldEntry).t : 0;

/** Events before reminders, ids in code-unit order. */
function sortItems(items: SyncItem[]): SyncItem[] {
  const order = (item: SyncItem) => item.kind + item.id;
  return items.sort((a, b) => (order(a) < order(b) ? -1 : order(a) > order(b) ? 1 : 0));
}

/**
 * The items to send, events before reminders and ids in code-unit order, each
 * under the id the service knows it by. A sent value is always stamped after
 * what the device last saw of its field, and otherwise dated by the record's
 * own change time, never later than `now`: a change time from a file or a
 * clock that ran ahead must not outrank edits still to come. The shadow is
 * read only.
 */
export function buildSyncPushItems(local: readonly LocalSyncItem[], shadow: SyncShadow, now: number): SyncItem[] {
  const items: SyncItem[] = [];
  const seen = new Set<string>();
  for (const item of local) {
    const key = syncItemKey(item);
    seen.add(key);
    const known: StampedFields = Object.hasOwn(shadow.records, key) ? (shadow.records[key] as StampedFields) : {};
    const changedAt = Math.min(item.updatedAt, now);
    const fields: StampedFields = {};
    for (const [name, value] of Object.entries(item.fields)) {
      if (Object.hasOwn(known, name) && (known[name] as FieldEntry).v === value) continue;
      fields[name] = { v: value, t: Math.max(changedAt, stampOf(known, name) + 1) };
    }
    if (isTombstoned(known)) {
      fields[DELETED_FIELD] = { v: false, t: Math.max(changedAt, stampOf(known, DELETED_FIELD) + 1) };
    }
    if (Object.keys(fields).length > 0) items.push({ kind: item.kind, id: serviceIdOf(shadow, key), fields });
  }
  for (const [key, known] of Object.entries(shadow.records)) {
    if (seen.has(key) || isTombstoned(known)) continue;
    items.push({
      kind: kindOfKey(key),
      id: serviceIdOf(shadow, key),
      fields: { [DELETED_FIELD]: { v: true, t: Math.max(now, stampOf(known, DELETED_FIELD) + 1) } },
    });
  }
  return sortItems(items);
}

/**
 * For a service that lost records: every record of the shadow as the service
 * last sent it (stamps unchanged, tombstones too), with the diff's changes
 * laid over it, and the diff's records the shadow does not hold. Sent to a
 * service that still has a record, this is an equal re-send or loses to its
 * newer stamps; sent to one that lost it, it puts back what it held.
 */
export function withShadowRecords(diff: readonly SyncItem[], shadow: SyncShadow): SyncItem[] {
  const changes = new Map(diff.map((item) => [syncItemKey(item), item]));
  const items: SyncItem[] = Object.entries(shadow.records).map(([key, known]) => {
    const change = changes.get(key);
    changes.delete(key);
    return { kind: kindOfKey(key), id: serviceIdOf(shadow, key), fields: { ...known, ...change?.fields } };
  });
  return sortItems([...items, ...changes.values()]);
}

/** True when both hold the same fields with the same values and stamps. */
export function sameStampedFields(a: StampedFields | undefined, b: StampedFields): boolean {
  if (a === undefined) return false;
  const names = Object.keys(b);
  return (
    Object.keys(a).length === names.length &&
    names.every((name) => Object.hasOwn(a, name) && a[name]!.v === b[name]!.v && a[name]!.t === b[name]!.t)
  );
}

/** True when `a` exists and holds exactly b's fields with strictly equal values. */
export function sameFieldValues(a: FlatFields | undefined, b: FlatFields): boolean {
  if (a === undefined) return false;
  const names = Object.keys(b);
  return (
    Object.keys(a).length === names.length &&
    names.every((name) => Object.hasOwn(a, name) && a[name] === b[name])
  );
}

/**
 * Takes the service's items into the shadow (in place) and answers the local
 * changes they call for, in item order. Ids are upper-cased first, as the
 * stores hold them, so a record never splits into two keys; the service's
 * own spelling is kept beside the key for what goes back.
 */
export function applySyncServerItems(
  items: readonly SyncItem[],
  shadow: SyncShadow,
  localFields: ReadonlyMap<string, FlatFields>,
): SyncChange[] {
  const changes: SyncChange[] = [];
  for (const item of items) {
    const id = item.id.toUpperCase();
    const key = syncRecordKey(item.kind, id);
    shadow.records[key] = item.fields;
    if (item.id !== id) (shadow.serviceIds ??= {})[key] = item.id;
    else if (shadow.serviceIds) delete shadow.serviceIds[key];
    if (typeof item.seq === "number") {
      (shadow.seqs ??= {})[key] = item.seq;
      if (item.seq > shadow.cursor) shadow.cursor = item.seq;
    }
    if (item.deleted === true) {
      if (localFields.has(key)) changes.push({ type: "delete", kind: item.kind, id });
      continue;
    }
    const flat = flatFieldsOf(item.fields);
    if (!sameFieldValues(localFields.get(key), flat)) changes.push({ type: "upsert", kind: item.kind, id, fields: flat });
  }
  return changes;
}
