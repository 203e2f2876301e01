/**
 * One sync run: push the device's changes in batches, pull what changed on
 * the service since the cursor, write the service's versions into the stores
 * and keep the shadow. Whatever fails, nothing the user did not do is
 * deleted, reverted or revived: records that cannot be taken in or sent are
 * quarantined (see SyncShadow.quarantine), deletions wait while a store could
 * not be read whole, and an edit made during a request is kept.
 *
 * A service that lost records (restored from an older copy, or a stand-in
 * that kept them in memory and restarted) must not leave the device believing
 * it holds them. It is found out when it answers what it could not answer had
 * it kept everything this device has seen up to its cursor: a pull whose
 * cursor is below the one asked with; a record numbered at or below the
 * device's cursor that differs from the shadow's copy of it; or a record equal
 * to the shadow's copy under another number than the one it came with (the
 * service renumbers a record only when it changes, and a record's stamps never
 * return to an earlier state, so only a record put back anew looks like that).
 * The device then sends every record of the
 * shadow again as the service last sent it, with its own changes laid over,
 * and pulls from 0 (SyncShadow.resync keeps it doing so until one run has
 * finished it). Stamps are unchanged, so nothing newer on the service is
 * overwritten. What the rule cannot see: a service whose counter has passed
 * the device's cursor again with records none of which this device knew.
 */
import type { CatalogKey } from "../../settings/catalog";
import type { RecordStore } from "../../schedule/recordStore";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import { isJsonObject } from "../../shared/isJsonObject";
import { buildSyncPushItems, applySyncServerItems, sameFieldValues, sameStampedFields, withShadowRecords } from "./syncMerge";
import {
  DELETED_FIELD,
  eventToSyncFields,
  isTombstoned,
  readStampedFields,
  reminderToSyncFields,
  syncItemKey,
  syncRecordKey,
  type FieldEntry,
  type FlatFields,
  type LocalSyncItem,
  type SyncChange,
  type SyncItem,
  type SyncKind,
  type SyncShadow,
} from "./syncRecords";
import { syncState, updateSyncState } from "./syncState";
import { loadSyncShadow, storedShadowOwner, storeSyncShadow, SYNC_ENABLED_KEY, SYNC_SHADOW_KEY, readStoredString, writeStoredString } from "./syncStorage";
import { eventFromSyncFields, reminderFromSyncFields } from "./syncValidation";

export const SYNC_PUSH_BATCH_SIZE = 200;

/** The failure keys of a run that went through but left records behind. */
export const NOT_APPLIED: CatalogKey = "AccountStrings.failure.notApplied";
export const NOT_SENT: CatalogKey = "AccountStrings.failure.notSent";
export const SAVE_FAILED: CatalogKey = "ScheduleStrings.saveFailed";

export interface SyncAccount {
  signedIn(): boolean;
  /** The signed-in profile, null until loaded. */
  current(): { readonly email?: unknown } | null;
  refresh(): Promise<void>;
}

export interface SyncDependencies {
  readonly events: RecordStore<ScheduleEvent>;
  readonly reminders: RecordStore<ReminderRule>;
  readonly account: SyncAccount;
  /** One authenticated JSON request; fails with an error whose `key` names the failure. */
  request(path: string, options: { body?: unknown; method?: string }): Promise<unknown>;
  /** The failure key of any error of `request` or of the run. */
  failureKeyOf(error: unknown): CatalogKey;
  /** True when the service refused one item for good (an invalid or too large record). */
  isRefusedItem(error: unknown): boolean;
  /** Whether a kind's stored list could not be read whole (its records may only look deleted). */
  isDegraded(kind: SyncKind): boolean;
  readonly deviceZone: string;
  now(): number;
}

/** A batch whose store write failed: the run ends and the shadow stays that of the batch before. */
class StoreWriteFailed extends Error {}

export interface SyncEngine {
  runSync(): Promise<void>;
  setSyncEnabled(on: boolean): void;
  /** The user declined syncing to the newly signed-in account: the switch stays off. */
  dismissAccountChange(): void;
  collectLocalSyncItems(): LocalSyncItem[];
  localFieldsByKey(items: readonly LocalSyncItem[]): Map<string, FlatFields>;
}

/** Consent given while no profile was at hand: it holds for the account the next run finds. */
const ANY_ACCOUNT = Symbol("any account");

export function createSyncEngine(deps: SyncDependencies): SyncEngine {
  // The account the user agreed to sync with, which may differ from the stored
  // shadow's owner until a run for it has stored its own shadow.
  let agreedAccount: string | typeof ANY_ACCOUNT | null = null;

  function collectLocalSyncItems(): LocalSyncItem[] {
    const events = deps.events
      .get()
      .filter((event) => event.source === "local")
      .map((event) => ({ kind: "event" as const, id: event.id, fields: eventToSyncFields(event, deps.deviceZone), updatedAt: event._mtime ?? 0 }));
    const reminders = deps.reminders
      .get()
      .map((rule) => ({ kind: "reminder" as const, id: rule.id, fields: reminderToSyncFields(rule), updatedAt: rule._mtime ?? 0 }));
    return [...events, ...reminders];
  }

  const localFieldsByKey = (items: readonly LocalSyncItem[]) =>
    new Map(items.map((item) => [syncRecordKey(item.kind, item.id), item.fields]));

  function setSyncEnabled(on: boolean): void {
    writeStoredString(SYNC_ENABLED_KEY, on ? "1" : null);
    const email = deps.account.current()?.email;
    agreedAccount = !on ? null : typeof email === "string" ? email : ANY_ACCOUNT;
    updateSyncState({ enabled: on, error: null, accountChanged: false });
    if (on) void runSync();
  }

  /** The push items, less what quarantine and unreadable stores hold back. */
  function pushItems(local: readonly LocalSyncItem[], shadow: SyncShadow, now: number): SyncItem[] {
    const quarantine = shadow.quarantine ?? {};
    const held = (kind: SyncKind) => deps.isDegraded(kind);
    const byKey = localFieldsByKey(local);
    const adjusted = local.map((item) => {
      const key = syncRecordKey(item.kind, item.id);
      const frozen = Object.hasOwn(quarantine, key) ? quarantine[key] : undefined;
      if (!frozen) return item;
      // Only what the user changed since the record was quarantined goes out;
      // a record the service never took goes whole once the user changed it.
      const changed: FlatFields = {};
      for (const [name, value] of Object.entries(item.fields)) if (frozen[name] !== value) changed[name] = value;
      const serviceHasIt = Object.hasOwn(shadow.records, key);
      if (!serviceHasIt && Object.keys(changed).length > 0) return item;
      return { ...item, fields: changed };
    });
    return buildSyncPushItems(adjusted, shadow, now)
      .map((item) => {
        const key = syncItemKey(item);
        const frozen = Object.hasOwn(quarantine, key) ? quarantine[key] : undefined;
        const isDeletion = item.fields[DELETED_FIELD]?.v === true && !byKey.has(key);
        if (isDeletion) {
          // A record missing here is deleted by the user only when the device held it and the list was read whole.
          if (held(item.kind)) return null;
          if (frozen === null) return null;
          return item;
        }
        if (frozen === undefined) return item;
        if (frozen === null && !isTombstoned(shadow.records[key])) return item;
        // A quarantined record sends the user's later edits, never a revival by itself.
        const { [DELETED_FIELD]: revival, ...fields } = item.fields;
        if (Object.keys(fields).length === 0) return null;
        return { ...item, fields: revival ? { ...fields, [DELETED_FIELD]: revival } : fields };
      })
      .filter((item): item is SyncItem => item !== null);
  }

  /**
   * Writes the service's changes onto the stores' current lists. `before` is
   * the local map taken before the request: a record edited since keeps the
   * user's changed fields, one deleted since stays deleted. Answers the keys
   * that could not be taken in; throws StoreWriteFailed when a write fails.
   */
  function applyLocalChanges(changes: readonly SyncChange[], before: ReadonlyMap<string, FlatFields>): Set<string> {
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

  async function runSync(): Promise<void> {
    const start = syncState.get();
    if (!start.enabled || start.syncing || !deps.account.signedIn()) return;
    updateSyncState({ syncing: true, error: null });

    let applying = false;
    let changedDuringRun = false;
    const noteChange = () => {
      if (!applying) changedDuringRun = true;
    };
    const unsubscribe = [deps.events.subscribe(noteChange), deps.reminders.subscribe(noteChange)];
    let error: CatalogKey | null = null;
    try {
      let profile = deps.account.current();
      if (!profile) {
        await deps.account.refresh();
        profile = deps.account.current();
      }
      const email = profile && typeof profile.email === "string" ? profile.email : null;
      if (email === null) return;
      const owner = storedShadowOwner();
      if (agreedAccount === ANY_ACCOUNT) agreedAccount = email;
      if (owner !== null && owner !== email && agreedAccount !== email) {
        // Another account than the one synced so far: nothing goes to it unasked.
        writeStoredString(SYNC_ENABLED_KEY, null);
        agreedAccount = null;
        updateSyncState({ enabled: false, accountChanged: true });
        return;
      }

      const shadow = loadSyncShadow(email);
      shadow.quarantine ??= {};
      const quarantine = shadow.quarantine;
      const unsent = new Set(shadow.unsent ?? []);
      const hold = (key: string, fields: FlatFields | null, refusedByService: boolean) => {
        quarantine[key] = fields;
        if (refusedByService) unsent.add(key);
        else unsent.delete(key);
      };
      const lift = (key: string) => {
        delete quarantine[key];
        unsent.delete(key);
      };
      let savedText = readStoredString(SYNC_SHADOW_KEY);
      let shadowRefused = false;
      const save = () => {
        shadow.unsent = [...unsent];
        if (storeSyncShadow(shadow)) savedText = JSON.stringify(shadow);
        else shadowRefused = true;
      };
      updateSyncState({ deletionsHeld: deps.isDegraded("event") || deps.isDegraded("reminder") });

      /** Takes one answer's items in; a failed write quarantines the batch and ends the run. */
      const takeIn = (items: SyncItem[], before: Map<string, FlatFields>) => {
        const changes = applySyncServerItems(items, shadow, before);
        const keys = items.map(syncItemKey);
        let refused: Set<string>;
        try {
          applying = true;
          refused = applyLocalChanges(changes, before);
        } catch (failure) {
          if (!(failure instanceof StoreWriteFailed)) throw failure;
          const kept = savedText !== null ? loadFromText(savedText, email) : null;
          const restored = kept ?? { cursor: 0, records: {}, accountEmail: email, quarantine: {} };
          restored.quarantine ??= {};
          for (const key of keys) restored.quarantine[key] = before.get(key) ?? null;
          restored.unsent = (restored.unsent ?? []).filter((key) => !keys.includes(key));
          storeSyncShadow(restored);
          throw failure;
        } finally {
          applying = false;
        }
        for (const key of keys) {
          if (refused.has(key)) hold(key, before.get(key) ?? null, false);
          else lift(key);
        }
      };

      /**
       * A record the service could not send had it kept what this device saw:
       * numbered within the cursor yet not as the shadow holds it, or as the
       * shadow holds it under another number (put back by another device).
       */
      const lostByService = (item: SyncItem) => {
        if (shadow.cursor === 0 || item.seq === undefined) return false;
        const key = syncItemKey(item);
        const same = sameStampedFields(Object.hasOwn(shadow.records, key) ? shadow.records[key] : undefined, item.fields);
        const known = shadow.seqs && Object.hasOwn(shadow.seqs, key) ? shadow.seqs[key] : undefined;
        return same ? known !== undefined && known !== item.seq : item.seq <= shadow.cursor;
      };
      /** Stored at once, so that a recovery cut short starts again in the next run. */
      const serviceLostRecords = () => {
        shadow.resync = true;
        save();
      };

      let local = collectLocalSyncItems();
      /** Sends the items in batches; ends early when an answer shows that the service lost records. */
      const push = async (items: readonly SyncItem[]) => {
        for (let first = 0; first < items.length; first += SYNC_PUSH_BATCH_SIZE) {
          const slice = items.slice(first, first + SYNC_PUSH_BATCH_SIZE);
          const before = localFieldsByKey(local);
          const answered: SyncItem[] = [];
          try {
            answered.push(...readItems(await deps.request("/sync", { body: { items: slice } })));
          } catch (failure) {
            if (!deps.isRefusedItem(failure)) throw failure;
            // One record the service will never take must not hold back the others.
            for (const item of slice) {
              try {
                answered.push(...readItems(await deps.request("/sync", { body: { items: [item] } })));
              } catch (single) {
                if (!deps.isRefusedItem(single)) throw single;
                const key = syncItemKey(item);
                hold(key, before.get(key) ?? null, true);
              }
            }
          }
          const lost = !shadow.resync && answered.some(lostByService);
          const cursor = shadow.cursor;
          takeIn(answered, before);
          shadow.cursor = cursor; // a push answer never moves the cursor
          save();
          local = collectLocalSyncItems();
          if (lost) return serviceLostRecords();
        }
      };

      /** Pulls from the shadow's cursor; ends early, taking nothing in, when the service lost records. */
      const pull = async () => {
        for (;;) {
          const before = localFieldsByKey(local);
          const since = shadow.cursor;
          const answer = await deps.request(`/sync?since=${since}`, { method: "GET" });
          if (!isJsonObject(answer) || !Number.isSafeInteger(answer.cursor)) throw new Error("the pull answer is not readable");
          const pulled = readItems(answer);
          if (!shadow.resync && since > 0 && ((answer.cursor as number) < since || pulled.some(lostByService))) return serviceLostRecords();
          takeIn(pulled, before);
          shadow.cursor = Math.max(since, shadow.cursor, answer.cursor as number);
          save();
          local = collectLocalSyncItems();
          // A service that repeats a page never keeps the device looping.
          if (answer.more !== true || pulled.length === 0 || shadow.cursor <= since) break;
        }
      };

      if (!shadow.resync) {
        await push(pushItems(local, shadow, deps.now()));
        if (!shadow.resync) await pull();
      }
      if (shadow.resync) {
        // Everything again, found out at most once a run: the checks above stay quiet while resync is set.
        shadow.cursor = 0;
        await push(withShadowRecords(pushItems(local, shadow, deps.now()), shadow));
        await pull();
        delete shadow.resync;
      }

      // A record the service never took and the user has since deleted needs no hold.
      const localKeys = localFieldsByKey(local);
      for (const key of Object.keys(quarantine)) {
        if (!Object.hasOwn(shadow.records, key) && !localKeys.has(key)) lift(key);
      }
      save();
      updateSyncState({ lastDone: deps.now() });
      void deps.account.refresh().catch(() => {});
      // Held records stay reported until they are taken in or sent.
      const held = Object.keys(quarantine);
      if (held.some((key) => !unsent.has(key))) error = NOT_APPLIED;
      else if (held.length > 0) error = NOT_SENT;
      // Said, not hidden: the next run starts from an older shadow and sends and fetches again.
      else if (shadowRefused) error = SAVE_FAILED;
    } catch (failure) {
      error = failure instanceof StoreWriteFailed ? SAVE_FAILED : deps.failureKeyOf(failure);
    } finally {
      for (const stop of unsubscribe) stop();
      updateSyncState({ syncing: false, error });
      // An edit made while the run was under way goes out in the next one.
      if (changedDuringRun && syncState.get().enabled) void runSync();
    }
  }

  const dismissAccountChange = () => updateSyncState({ accountChanged: false });

  return { runSync, setSyncEnabled, dismissAccountChange, collectLocalSyncItems, localFieldsByKey };
}

function replaceOrAppend<T extends { readonly id: string }>(list: T[], record: T): T[] {
  const at = list.findIndex((item) => item.id === record.id);
  if (at < 0) return [...list, record];
  const next = [...list];
  next[at] = record;
  return next;
}

function loadFromText(text: string, email: string): SyncShadow | null {
  try {
    const parsed: unknown = JSON.parse(text);
    if (!isJsonObject(parsed) || parsed.accountEmail !== email) return null;
    return parsed as unknown as SyncShadow;
  } catch {
    return null;
  }
}

/** The items of an answer: objects of a known kind with an id; anything else fails the run. */
function readItems(answer: unknown): SyncItem[] {
  if (!isJsonObject(answer) || !Array.isArray(answer.items)) throw new Error("the answer has no items");
  return answer.items.map((raw: unknown) => {
    if (!isJsonObject(raw) || (raw.kind !== "event" && raw.kind !== "reminder") || typeof raw.id !== "string" || raw.id === "") {
      throw new Error("an item is not readable");
    }
    const fields = readStampedFields(raw.fields);
    const deleted = raw.deleted === true;
    return { kind: raw.kind, id: raw.id, fields, ...(Number.isSafeInteger(raw.seq) ? { seq: raw.seq as number } : {}), deleted };
  });
}

export type { FieldEntry };
