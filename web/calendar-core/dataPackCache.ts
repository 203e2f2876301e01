/**
 * The file cache of downloaded data-pack files: one object store in the web
 * view's indexed database, keyed by the file's path, holding the bytes as
 * downloaded (gzip files stay compressed). No expiry: the store is emptied as
 * a whole when the pack index's fingerprint changes, and a file that no longer
 * decodes is deleted by the source that reads it.
 *
 * The cache is an optimisation only. Without a database every read misses and
 * every write does nothing; none of these functions ever fails.
 */
import { inTransaction, openIndexedDb } from "../shared/indexedDb";

export const DATAPACK_DB_NAME = "tidewell-datapack";
export const DATAPACK_DB_VERSION = 1;
export const DATAPACK_STORE = "files";

/** The open connection, or null when the database cannot be used. */
export type DataPackDb = IDBDatabase | null;

export function openDataPackDb(factory: IDBFactory | undefined = globalThis.indexedDB): Promise<DataPackDb> {
  return openIndexedDb(factory, DATAPACK_DB_NAME, DATAPACK_DB_VERSION, [DATAPACK_STORE]);
}

/** Runs one request in a transaction; settles when the transaction ends, however it ends. */
function inStore<T>(
  db: DataPackDb,
  mode: IDBTransactionMode,
  act: (store: IDBObjectStore) => IDBRequest,
  fallback: T,
  result: (value: unknown) => T,
): Promise<T> {
  return inTransaction(
    db,
    DATAPACK_STORE,
    mode,
    (tx) => {
      const request = act(tx.objectStore(DATAPACK_STORE));
      return () => result(request.result);
    },
    fallback,
  );
}

function asBytes(value: unknown): ArrayBuffer | null {
  // Compared by tag: a structured clone may come from another realm.
  if (Object.prototype.toString.call(value) === "[object ArrayBuffer]") return value as ArrayBuffer;
  if (ArrayBuffer.isView(value)) {
    return value.buffer.slice(value.byteOffset, value.byteOffset + value.byteLength) as ArrayBuffer;
  }
  return null;
}

/** The cached bytes of a path; null for no connection, no entry, a non-byte entry or a read error. */
export function readCachedFile(db: DataPackDb, path: string): Promise<ArrayBuffer | null> {
  return inStore(db, "readonly", (store) => store.get(path), null, asBytes);
}

/** Stores the bytes under the path; completes when the transaction ends. */
export function writeCachedFile(db: DataPackDb, path: string, bytes: ArrayBuffer): Promise<void> {
  return inStore(db, "readwrite", (store) => store.put(new Uint8Array(bytes), path), undefined, () => undefined);
}

/** Deletes one entry. */
export function deleteCachedFile(db: DataPackDb, path: string): Promise<void> {
  return inStore(db, "readwrite", (store) => store.delete(path), undefined, () => undefined);
}

/** Deletes every entry in one transaction. */
export function clearCachedFiles(db: DataPackDb): Promise<void> {
  return inStore(db, "readwrite", (store) => store.clear(), undefined, () => undefined);
}
