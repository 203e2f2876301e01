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

export const DATAPACK_DB_NAME = "tidewell-datapack";
export const DATAPACK_DB_VERSION = 1;
export const DATAPACK_STORE = "files";

/** The open connection, or null when the database cannot be used. */
export type DataPackDb = IDBDatabase | null;

export function openDataPackDb(factory: IDBFactory | undefined = globalThis.indexedDB): Promise<DataPackDb> {
  return new Promise((resolve) => {
    try {
      if (!factory) return resolve(null);
      const request = factory.open(DATAPACK_DB_NAME, DATAPACK_DB_VERSION);
      request.onupgradeneeded = () => {
        if (!request.result.objectStoreNames.contains(DATAPACK_STORE)) {
          request.result.createObjectStore(DATAPACK_STORE);
        }
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    } catch {
      resolve(null);
    }
  });
}

/** Runs one request in a transaction; settles when the transaction ends, however it ends. */
function inTransaction<T>(
  db: DataPackDb,
  mode: IDBTransactionMode,
  act: (store: IDBObjectStore) => IDBRequest,
  fallback: T,
  result: (value: unknown) => T,
): Promise<T> {
  return new Promise((resolve) => {
    if (!db) return resolve(fallback);
    try {
      const tx = db.transaction(DATAPACK_STORE, mode);
      const request = act(tx.objectStore(DATAPACK_STORE));
      tx.oncomplete = () => resolve(result(request.result));
      tx.onerror = () => resolve(fallback);
      tx.onabort = () => resolve(fallback);
    } catch {
      resolve(fallback);
    }
  });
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
  return inTransaction(db, "readonly", (store) => store.get(path), null, asBytes);
}

/** Stores the bytes under the path; completes when the transaction ends. */
export function writeCachedFile(db: DataPackDb, path: string, bytes: ArrayBuffer): Promise<void> {
  return inTransaction(db, "readwrite", (store) => store.put(new Uint8Array(bytes), path), undefined, () => undefined);
}

/** Deletes one entry. */
export function deleteCachedFile(db: DataPackDb, path: string): Promise<void> {
  return inTransaction(db, "readwrite", (store) => store.delete(path), undefined, () => undefined);
}

/** Deletes every entry in one transaction. */
export function clearCachedFiles(db: DataPackDb): Promise<void> {
  return inTransaction(db, "readwrite", (store) => store.clear(), undefined, () => undefined);
}
