/**
 * The steps of one sync run over its explicit state: collect the device's
 * records, push them in slices, pull pages, apply each answer to the stores
 * and save the shadow after each. The rules they keep are in syncEngine.ts.
 */
import { isJsonObject } from "../../shared/isJsonObject";
import type { SyncBaseline } from "./syncBaseline";
import type { SyncDependencies } from "./syncDependencies";
import { applyLocalChanges, collectLocalSyncItems, localFieldsByKey, StoreWriteFailed } from "./syncLocalRecords";
import { buildSyncPushItems, applySyncServerItems, sameStampedFields } from "./syncMerge";
import { rebuildShadow } from "./syncRecovery";
import {
  DELETED_FIELD,
  emptySyncShadow,
  isTombstoned,
  readStampedFields,
  syncItemKey,
  syncRecordKey,
  type FlatFields,
  type LocalSyncItem,
  type SyncItem,
  type SyncKind,
  type SyncShadow,
} from "./syncRecords";

export const SYNC_PUSH_BATCH_SIZE = 200;

type Quarantine = Record<string, FlatFields | null>;

/** What one run carries from step to step. */
export interface SyncRun {
  readonly deps: SyncDependencies;
  readonly email: string;
  readonly shadow: SyncShadow & { quarantine: Quarantine };
  /** Held records the service refused (the rest of the quarantine could not be taken in). */
  readonly unsent: Set<string>;
  /** The device's records as of the last step: what the next request's answer is laid over. */
  local: LocalSyncItem[];
  /** `local` by record key, read only. */
  localByKey: ReadonlyMap<string, FlatFields>;
  /** The store lists `local` was read from: while they stay current, reading them again finds the same. */
  collectedFrom: { readonly events: unknown; readonly reminders: unknown } | null;
  /** Storage refused the shadow at least once during the run. */
  shadowRefused: boolean;
  /** True while the run writes the stores itself: those writes are no edits of the user. */
  applying: boolean;
}

/** A run against `shadow`: the stored one, a new one, or one rebuilt after the stored one was lost. */
export function beginRun(deps: SyncDependencies, email: string, shadow: SyncShadow): SyncRun {
  shadow.quarantine ??= {};
  return {
    deps,
    email,
    shadow: shadow as SyncRun["shadow"],
    unsent: new Set(shadow.unsent ?? []),
    local: [],
    localByKey: new Map(),
    collectedFrom: null,
    shadowRefused: false,
    applying: false,
  };
}

/**
 * Reads the device's records, unless the stores still hold the lists last
 * read: a store replaces its list on every write, and most answers change
 * nothing here, so a run of many slices does not convert every record anew
 * after each.
 */
export function collect(run: SyncRun): void {
  const events = run.deps.events.get();
  const reminders = run.deps.reminders.get();
  if (run.collectedFrom?.events === events && run.collectedFrom.reminders === reminders) return;
  run.local = collectLocalSyncItems(run.deps);
  run.localByKey = localFieldsByKey(run.local);
  run.collectedFrom = { events, reminders };
}

export async function saveShadow(run: SyncRun): Promise<void> {
  run.shadow.unsent = [...run.unsent];
  if (!(await run.deps.shadow.save(run.shadow))) run.shadowRefused = true;
}

function hold(run: SyncRun, key: string, fields: FlatFields | null, refusedByService: boolean): void {
  run.shadow.quarantine[key] = fields;
  if (refusedByService) run.unsent.add(key);
  else run.unsent.delete(key);
}

function lift(run: SyncRun, key: string): void {
  delete run.shadow.quarantine[key];
  run.unsent.delete(key);
}

/** The push items, less what quarantine and unreadable stores hold back. */
export function pushItems(run: SyncRun): SyncItem[] {
  const { deps, local, shadow } = run;
  const quarantine = shadow.quarantine;
  const held = (kind: SyncKind) => deps.isDegraded(kind);
  const byKey = run.localByKey;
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
  return buildSyncPushItems(adjusted, shadow, deps.now())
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

/** Takes one answer's items in; a failed write quarantines the batch and ends the run. */
async function applyAnswer(run: SyncRun, items: SyncItem[], before: ReadonlyMap<string, FlatFields>): Promise<void> {
  const changes = applySyncServerItems(items, run.shadow, before);
  const keys = items.map(syncItemKey);
  let refused: Set<string>;
  try {
    run.applying = true;
    refused = applyLocalChanges(run.deps, changes, before);
  } catch (failure) {
    if (!(failure instanceof StoreWriteFailed)) throw failure;
    run.applying = false;
    // The shadow as last stored, holding the batch: the next run takes it in again.
    // With none stored (a rebuilt shadow not yet saved) the next run rebuilds it.
    const restored = await run.deps.shadow.load(run.email);
    if (typeof restored === "string") throw failure;
    restored.quarantine ??= {};
    for (const key of keys) restored.quarantine[key] = before.get(key) ?? null;
    restored.unsent = (restored.unsent ?? []).filter((key) => !keys.includes(key));
    await run.deps.shadow.save(restored);
    throw failure;
  } finally {
    run.applying = false;
  }
  for (const key of keys) {
    if (refused.has(key)) hold(run, key, before.get(key) ?? null, false);
    else lift(run, key);
  }
}

/**
 * A record the service could not send had it kept what this device saw:
 * numbered within the cursor yet not as the shadow holds it, or as the
 * shadow holds it under another number (put back by another device).
 */
function lostByService(shadow: SyncShadow, item: SyncItem): boolean {
  if (shadow.cursor === 0 || item.seq === undefined) return false;
  const key = syncItemKey(item);
  const same = sameStampedFields(Object.hasOwn(shadow.records, key) ? shadow.records[key] : undefined, item.fields);
  const known = shadow.seqs && Object.hasOwn(shadow.seqs, key) ? shadow.seqs[key] : undefined;
  return same ? known !== undefined && known !== item.seq : item.seq <= shadow.cursor;
}

/** Stored at once, so that a recovery cut short starts again in the next run. */
async function serviceLostRecords(run: SyncRun): Promise<void> {
  run.shadow.resync = true;
  await saveShadow(run);
}

/** Sends the items in slices; ends early when an answer shows that the service lost records. */
export async function pushSlices(run: SyncRun, items: readonly SyncItem[]): Promise<void> {
  const { deps, shadow } = run;
  for (let first = 0; first < items.length; first += SYNC_PUSH_BATCH_SIZE) {
    const slice = items.slice(first, first + SYNC_PUSH_BATCH_SIZE);
    const before = run.localByKey;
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
          hold(run, key, before.get(key) ?? null, true);
        }
      }
    }
    const lost = !shadow.resync && answered.some((item) => lostByService(shadow, item));
    const cursor = shadow.cursor;
    await applyAnswer(run, answered, before);
    shadow.cursor = cursor; // a push answer never moves the cursor
    await saveShadow(run);
    collect(run);
    if (lost) return serviceLostRecords(run);
  }
}

/** One page of a pull from `since`, read. */
interface PulledPage {
  readonly items: SyncItem[];
  readonly cursor: number;
  readonly more: boolean;
  readonly resync: boolean;
}

async function pullPage(run: SyncRun, since: number): Promise<PulledPage> {
  const answer = await run.deps.request(`/sync?since=${since}`, { method: "GET" });
  if (!isJsonObject(answer) || !Number.isSafeInteger(answer.cursor)) throw new Error("the pull answer is not readable");
  return { items: readItems(answer), cursor: answer.cursor as number, more: answer.more === true, resync: answer.resync === true };
}

/** Whether a pull is done once a page from `since` moved the cursor to `cursor`. A service that repeats a page never keeps the device looping. */
function lastPage(page: PulledPage, since: number, cursor: number): boolean {
  return !page.more || page.items.length === 0 || cursor <= since;
}

/** Pulls from the shadow's cursor; ends early, taking nothing in, when the service lost records. */
export async function pullPages(run: SyncRun): Promise<void> {
  const { shadow } = run;
  for (;;) {
    const before = run.localByKey;
    const since = shadow.cursor;
    const page = await pullPage(run, since);
    const lost = page.resync || page.cursor < since || page.items.some((item) => lostByService(shadow, item));
    if (!shadow.resync && since > 0 && lost) return serviceLostRecords(run);
    await applyAnswer(run, page.items, before);
    shadow.cursor = Math.max(since, shadow.cursor, page.cursor);
    await saveShadow(run);
    collect(run);
    if (lastPage(page, since, shadow.cursor)) break;
  }
}

/** Everything the service holds, pulled from 0: its items, and a new shadow of the run's account holding them. */
async function pullEverything(run: SyncRun): Promise<{ shadow: SyncShadow; items: SyncItem[] }> {
  const shadow = emptySyncShadow(run.email);
  const items: SyncItem[] = [];
  const nothingHere = new Map<string, FlatFields>();
  for (;;) {
    const since = shadow.cursor;
    const page = await pullPage(run, since);
    items.push(...page.items);
    applySyncServerItems(page.items, shadow, nothingHere);
    shadow.cursor = Math.max(since, shadow.cursor, page.cursor);
    if (lastPage(page, since, shadow.cursor)) return { shadow, items };
  }
}

/**
 * The run of a device that synced before and lost its shadow (the rules are
 * in syncRecovery.ts): pull everything, rebuild the shadow from it, push
 * against that, take in what the service holds of every record not pushed
 * nor deleted here, and pull what changed meanwhile.
 */
export async function syncWithoutShadow(run: SyncRun, baseline: SyncBaseline): Promise<void> {
  const pulled = await pullEverything(run);
  collect(run);
  const before = run.localByKey;
  const { shadow, deletedHere } = rebuildShadow(pulled.shadow, run.local, baseline);
  Object.assign(run.shadow, shadow);
  const pushed = pushItems(run);
  await pushSlices(run, pushed);
  const sent = new Set(pushed.map(syncItemKey));
  const comingIn = pulled.items.filter((item) => !sent.has(syncItemKey(item)) && !deletedHere.has(syncItemKey(item)));
  await applyAnswer(run, comingIn, before);
  run.shadow.cursor = Math.max(run.shadow.cursor, pulled.shadow.cursor);
  await saveShadow(run);
  collect(run);
  await pullPages(run);
}

/** A record the service never took and the user has since deleted needs no hold. */
export function liftHoldsOfDeleted(run: SyncRun): void {
  const localKeys = run.localByKey;
  for (const key of Object.keys(run.shadow.quarantine)) {
    if (!Object.hasOwn(run.shadow.records, key) && !localKeys.has(key)) lift(run, key);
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
