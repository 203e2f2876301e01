/** The device's side of a run: its records as sync items, and the service's changes written into its stores. */
import { sameFieldValues } from "./syncMerge";
import { eventToSyncFields, reminderToSyncFields, syncRecordKey, type FlatFields, type LocalSyncItem, type SyncChange, type SyncKind } from "./syncRecords";
import type { SyncDependencies } from "./syncDependencies";
import { eventFromSyncFields, reminderFromSyncFields } from "./syncValidation";

/** A batch whose store write failed: the run ends and the shadow stays that of the batch before. */
export class StoreWriteFailed extends Error {}

export function collectLocalSyncItems(deps: SyncDependencies): LocalSyncItem[] {
  const events = deps.events
    .get()
    .filter((event) => event.source === "local")
    .map((event) => ({ kind: "event" as const, id: event.id, fields: eventToSyncFields(event, deps.deviceZone), updatedAt: event._mtime ?? 0 }));
  const reminders = deps.reminders
    .get()
    .map((rule) => ({ kind: "reminder" as const, id: rule.id, fields: reminderToSyncFields(rule), updatedAt: rule._mtime ?? 0 }));
  return [...events, ...reminders];
}

export const localFieldsByKey = (items: readonly LocalSyncItem[]) =>
  new Map(items.map((item) => [syncRecordKey(item.kind, item.id), item.fields]));

/**
 * Writes the service's changes onto the stores' current lists. `before` is
 * the local map taken before the request: a record edited since keeps the
 * user's changed fields, one deleted since stays deleted. Answers the keys
 * that could not be taken in; throws StoreWriteFailed when a write fails.
 */
export function applyLocalChanges(deps: SyncDependencies, changes: readonly SyncChange[], before: ReadonlyMap<string, FlatFields>): Set<string> {
  const refused = new Set<string>();
  if (changes.length === 0) return refused;
  let events = [...deps.events.get()];
  let reminders = [...deps.reminders.get()];
  const nowFields = (kind: SyncKind, id: string): FlatFields | undefined => {
    if (kind === "event") {
      const event = events.find((record) => record.id === id);
      return event ? eventToSyncFields(event, deps.deviceZone) : undefined;
    }
    const rule = reminders.find((record) => record.id === id);
    return rule ? reminderToSyncFields(rule) : undefined;
  };
  for (const change of changes) {
    const key = syncRecordKey(change.kind, change.id);
    const earlier = before.get(key);
    const current = nowFields(change.kind, change.id);
    const editedMeanwhile = earlier !== undefined && current !== undefined && !sameFieldValues(current, earlier);
    if (earlier !== undefined && current === undefined) continue; // deleted during the request
    if (change.type === "delete") {
      if (editedMeanwhile) continue; // the user's edit outlives the deletion and goes out next
      if (change.kind === "event") events = events.filter((record) => record.id !== change.id);
      else reminders = reminders.filter((record) => record.id !== change.id);
      continue;
    }
    let fields = change.fields;
    if (editedMeanwhile) {
      fields = { ...change.fields };
      for (const [name, value] of Object.entries(current)) if (earlier[name] !== value) fields[name] = value;
    }
    if (change.kind === "event") {
      const record = eventFromSyncFields(change.id, fields);
      if (!record) refused.add(key);
      else events = replaceOrAppend(events, record);
    } else {
      const record = reminderFromSyncFields(change.id, fields);
      if (!record) refused.add(key);
      else reminders = replaceOrAppend(reminders, record);
    }
  }
  const now = deps.now();
  if (!deps.events.set(events, now) || !deps.reminders.set(reminders, now)) throw new StoreWriteFailed();
  return refused;
}

function replaceOrAppend<T extends { readonly id: string }>(list: T[], record: T): T[] {
  const at = list.findIndex((item) => item.id === record.id);
  if (at < 0) return [...list, record];
  const next = [...list];
  next[at] = record;
  return next;
}
