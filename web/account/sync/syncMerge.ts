/**
 * The two pure steps of a sync run: the push diff (local records against the
 * shadow → stamped changes for the service) and the apply step (the service's
 * records → the shadow and the local changes they call for). The device
 * resolves no conflict itself; the service keeps the newest stamp per field.
 */
import {
  DELETED_FIELD,
  isTombstoned,
  syncRecordKey,
  type FieldEntry,
  type FlatFields,
  type LocalSyncItem,
  type StampedFields,
  type SyncChange,
  type SyncItem,
  type SyncKind,
  type SyncShadow,
} from "./syncRecords";

const stampOf = (fields: StampedFields, name: string): number =>
  Object.hasOwn(fields, name) ? (fields[name] as FieldEntry).t : 0;

/**
 * The items to send, events before reminders and ids in code-unit order. A
 * sent value is always stamped after what the device last saw of its field,
 * and otherwise dated by the record's own change time. The shadow is read only.
 */
export function buildSyncPushItems(local: readonly LocalSyncItem[], shadow: SyncShadow, now: number): SyncItem[] {
  const items: SyncItem[] = [];
  const seen = new Set<string>();
  for (const item of local) {
    const key = syncRecordKey(item.kind, item.id);
    seen.add(key);
    const known: StampedFields = Object.hasOwn(shadow.records, key) ? (shadow.records[key] as StampedFields) : {};
    const fields: StampedFields = {};
    for (const [name, value] of Object.entries(item.fields)) {
      if (Object.hasOwn(known, name) && (known[name] as FieldEntry).v === value) continue;
      fields[name] = { v: value, t: Math.max(item.updatedAt, stampOf(known, name) + 1) };
    }
    if (isTombstoned(known)) {
      fields[DELETED_FIELD] = { v: false, t: Math.max(item.updatedAt, stampOf(known, DELETED_FIELD) + 1) };
    }
    if (Object.keys(fields).length > 0) items.push({ kind: item.kind, id: item.id, fields });
  }
  for (const [key, known] of Object.entries(shadow.records)) {
    if (seen.has(key) || isTombstoned(known)) continue;
    const colon = key.indexOf(":");
    items.push({
      kind: key.slice(0, colon) as SyncKind,
      id: key.slice(colon + 1),
      fields: { [DELETED_FIELD]: { v: true, t: Math.max(now, stampOf(known, DELETED_FIELD) + 1) } },
    });
  }
  const order = (item: SyncItem) => item.kind + item.id;
  return items.sort((a, b) => (order(a) < order(b) ? -1 : order(a) > order(b) ? 1 : 0));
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
 * stores hold them, so a record never splits into two keys.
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
    if (typeof item.seq === "number" && item.seq > shadow.cursor) shadow.cursor = item.seq;
    if (item.deleted === true) {
      if (localFields.has(key)) changes.push({ type: "delete", kind: item.kind, id });
      continue;
    }
    const flat: FlatFields = {};
    for (const [name, entry] of Object.entries(item.fields)) {
      if (name !== DELETED_FIELD) flat[name] = entry.v;
    }
    if (!sameFieldValues(localFields.get(key), flat)) changes.push({ type: "upsert", kind: item.kind, id, fields: flat });
  }
  return changes;
}
