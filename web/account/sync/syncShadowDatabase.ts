/**
 * The sync shadow in the web view's indexed database. It grows with the
 * records (per-field stamps of every record ever synced, about twice the size
 * of the records themselves) and would not fit beside them in local storage's
 * quota, which the engines fix at about 5.24 M characters per origin.
 *
 * Two object stores of a database of its own (the data-pack cache's keeps its
 * format and version): "records", one entry per `syncRecordKey` holding the
 * record's stamped fields and the seq it came with, and "meta", one entry
 * holding the rest of the shadow (account, cursor, quarantine, …). A save
 * writes, in one transaction, the meta and only the records that changed
 * since this shadow was loaded or last saved: the run replaces a record's
 * fields as a whole whenever the service sends it, so a changed record is a
 * new object. A shadow of another account, or a new one, replaces everything.
 * The page keeps a copy of what it last loaded or stored, so only its first
 * run reads the records back.
 *
 * A shadow that an older build kept in local storage moves over once, the
 * first time the database is used; its key is removed once the move is stored.
 *
 * The database can go while local storage stays: deleted or damaged (a new
 * empty one opens), or failing to open. `load` tells those apart from a
 * shadow, and the engine decides (syncBaseline.ts): nothing is ever handed
 * out as if it were this account's shadow when it is not. A failed open is
 * tried again at the next use, and a connection closed under the page (the
 * database deleted or upgraded elsewhere) is opened anew and read afresh; a
 * shadow handed out through the old one is written whole.
 */
import { inTransaction, openIndexedDb } from "../../shared/indexedDb";
import { isJsonObject } from "../../shared/isJsonObject";
import type { StampedFields, SyncShadow } from "./syncRecords";
import { readLegacyShadow, readSyncShadow, SYNC_SHADOW_KEY, writeStoredString } from "./syncStorage";

export const SYNC_DB_NAME = "tidewell-sync";
const SYNC_DB_VERSION = 1;
export const SHADOW_META_STORE = "meta";
export const SHADOW_RECORDS_STORE = "records";
/** The key of the one entry of the meta store. */
const META_KEY = "shadow";

/**
 * What `load` finds: the stored shadow of the account; "none" when no shadow
 * of it is stored (none at all, another account's, or one that does not read
 * whole); "unavailable" when the database cannot be opened or read.
 */
export type LoadedShadow = SyncShadow | "none" | "unavailable";

/** Where the shadow is kept: read, owner and write; none of these ever fails. */
export interface SyncShadowStore {
  /** The e-mail of the account the stored shadow belongs to; null when none is stored. */
  owner(): Promise<string | null>;
  load(email: string): Promise<LoadedShadow>;
  /** Stores the shadow; false when the database refused it (what was stored before stays). */
  save(shadow: SyncShadow): Promise<boolean>;
}

/** One record's entry in the records store. */
interface StoredRecordEntry {
  readonly fields: StampedFields;
  readonly seq?: number;
}

/** What a shadow object held when it was last loaded or stored: records by key, by reference. */
type SavedRecords = Map<string, StoredRecordEntry>;

/** Opens the database; `closed` is told when the connection ends under the page. */
async function openDatabase(factory: IDBFactory | undefined, closed: () => void): Promise<IDBDatabase | null> {
  const db = await openIndexedDb(factory, SYNC_DB_NAME, SYNC_DB_VERSION, [SHADOW_META_STORE, SHADOW_RECORDS_STORE]);
  if (!db) return null;
  // A deletion or a later version elsewhere must not wait on this page.
  db.onversionchange = () => {
    db.close();
    closed();
  };
  db.onclose = closed;
  return db;
}

/** Runs `act` in one transaction over both stores; answers its result once committed, `fallback` however else it ends. */
function inShadowStores<T>(db: IDBDatabase, mode: IDBTransactionMode, act: (meta: IDBObjectStore, records: IDBObjectStore) => () => T, fallback: T): Promise<T> {
  return inTransaction(
    db,
    [SHADOW_META_STORE, SHADOW_RECORDS_STORE],
    mode,
    (tx) => act(tx.objectStore(SHADOW_META_STORE), tx.objectStore(SHADOW_RECORDS_STORE)),
    fallback,
  );
}

/** The shadow without its per-record parts, as the meta entry holds it. */
function metaOf(shadow: SyncShadow): Record<string, unknown> {
  const { records: _records, seqs: _seqs, ...meta } = shadow;
  return meta;
}

/**
 * A copy that shares nothing the run changes in place: the records' fields are
 * shared, since a run replaces a record's fields whole and never edits them.
 */
function copyOf(shadow: SyncShadow): SyncShadow {
  const meta = structuredClone(metaOf(shadow)) as Omit<SyncShadow, "records" | "seqs">;
  return { ...meta, records: { ...shadow.records }, ...(shadow.seqs ? { seqs: { ...shadow.seqs } } : {}) };
}

function entriesOf(shadow: SyncShadow): SavedRecords {
  const entries: SavedRecords = new Map();
  for (const [key, fields] of Object.entries(shadow.records)) {
    const seq = shadow.seqs && Object.hasOwn(shadow.seqs, key) ? shadow.seqs[key] : undefined;
    entries.set(key, seq === undefined ? { fields } : { fields, seq });
  }
  return entries;
}

/** Writes the shadow; with `saved`, only what differs from it, else everything in place of what was stored. */
function writeShadow(db: IDBDatabase, shadow: SyncShadow, saved: SavedRecords | undefined): Promise<SavedRecords | null> {
  const entries = entriesOf(shadow);
  return inShadowStores<SavedRecords | null>(
    db,
    "readwrite",
    (meta, records) => {
      if (!saved) records.clear();
      for (const [key, entry] of entries) {
        const before = saved?.get(key);
        if (!before || before.fields !== entry.fields || before.seq !== entry.seq) records.put(entry, key);
      }
      if (saved) for (const key of saved.keys()) if (!entries.has(key)) records.delete(key);
      meta.put(metaOf(shadow), META_KEY);
      return () => entries;
    },
    null,
  );
}

/** The stored meta entry and records, assembled as one shadow-shaped object; null when no meta is stored, "failed" when the read fails. */
function readStored(db: IDBDatabase): Promise<Record<string, unknown> | null | "failed"> {
  return inShadowStores<Record<string, unknown> | null | "failed">(
    db,
    "readonly",
    (metaStore, recordStore) => {
      const meta = metaStore.get(META_KEY);
      const keys = recordStore.getAllKeys();
      const values = recordStore.getAll();
      return () => {
        if (!isJsonObject(meta.result)) return null;
        const records: Record<string, unknown> = {};
        const seqs: Record<string, unknown> = {};
        // Read once: WebKitGTK converts a getAll result again on every read (a second per 7,000 records read in a loop).
        const entries: unknown[] = values.result;
        keys.result.forEach((key, at) => {
          const entry = entries[at];
          if (typeof key !== "string" || !isJsonObject(entry)) return;
          records[key] = entry.fields;
          if (entry.seq !== undefined) seqs[key] = entry.seq;
        });
        return { ...meta.result, records, seqs };
      };
    },
    "failed",
  );
}

/** The stored meta entry alone; null when none is stored or the database cannot be read. */
function readMeta(db: IDBDatabase): Promise<Record<string, unknown> | null> {
  return inShadowStores(
    db,
    "readonly",
    (metaStore) => {
      const meta = metaStore.get(META_KEY);
      return () => (isJsonObject(meta.result) ? meta.result : null);
    },
    null,
  );
}

/** Moves a shadow kept in local storage into the database once; the key goes only after the move is stored. */
async function moveLegacyShadow(db: IDBDatabase): Promise<void> {
  const legacy = readLegacyShadow();
  if (legacy === null) return;
  const stored = await inShadowStores(db, "readonly", (meta) => {
    const request = meta.getKey(META_KEY);
    return () => request.result !== undefined;
  }, null);
  if (stored === null) return;
  if (!stored) {
    const shadow = typeof legacy.accountEmail === "string" ? readSyncShadow(legacy, legacy.accountEmail) : null;
    // Not a shadow (never readable by any run): left where it is.
    if (shadow === null) return;
    if ((await writeShadow(db, shadow, undefined)) === null) return;
  }
  writeStoredString(SYNC_SHADOW_KEY, null);
}

/** The shadow store over the given database factory; the database opens on first use. */
export function createSyncShadowStore(factory: () => IDBFactory | undefined): SyncShadowStore {
  let ready: Promise<IDBDatabase | null> | null = null;
  const database = (): Promise<IDBDatabase | null> => {
    if (ready) return ready;
    const opening: Promise<IDBDatabase | null> = openDatabase(factory(), () => {
      if (ready === opening) ready = null;
    }).then(async (db) => {
      // Not kept: the next use tries again.
      if (!db) {
        if (ready === opening) ready = null;
      } else await moveLegacyShadow(db);
      return db;
    });
    return (ready = opening);
  };
  // Per shadow object: its records as last loaded or stored through one connection, so a save
  // writes only what changed; through another connection (the database may be new) it writes all.
  const saved = new WeakMap<SyncShadow, { readonly db: IDBDatabase; readonly entries: SavedRecords }>();
  // What the database holds as of this page's last load or store of it through
  // one connection: later runs start from a copy instead of reading every record back.
  let held: { readonly db: IDBDatabase; readonly shadow: SyncShadow } | null = null;
  const handOut = (db: IDBDatabase, shadow: SyncShadow) => {
    const copy = copyOf(shadow);
    saved.set(copy, { db, entries: entriesOf(copy) });
    return copy;
  };

  return {
    async owner() {
      const db = await database();
      // Without a database the shadow of an older build still names its account.
      const stored = db ? await readMeta(db) : readLegacyShadow();
      return stored && typeof stored.accountEmail === "string" ? stored.accountEmail : null;
    },
    async load(email) {
      const db = await database();
      if (!db) return "unavailable";
      if (held?.db === db && held.shadow.accountEmail === email) return handOut(db, held.shadow);
      const stored = await readStored(db);
      if (stored === "failed") return "unavailable";
      const shadow = readSyncShadow(stored, email);
      if (!shadow) return "none";
      // Read fresh and handed out only as a copy: it can be held as it is.
      held = { db, shadow };
      return handOut(db, shadow);
    },
    async save(shadow) {
      const db = await database();
      if (!db) return false;
      const before = saved.get(shadow);
      const written = await writeShadow(db, shadow, before?.db === db ? before.entries : undefined);
      if (written === null) return false;
      saved.set(shadow, { db, entries: written });
      held = { db, shadow: copyOf(shadow) };
      return true;
    },
  };
}

/** The page's shadow store, in the web view's indexed database. */
export const syncShadowStore = createSyncShadowStore(() => globalThis.indexedDB);
