/**
 * Promise forms of the indexed database's open and transaction, for stores
 * that are an optimisation or have a fallback: neither ever fails, a database
 * that cannot be opened or used answers null or the caller's fallback.
 */

/** Opens the database, creating the named object stores it lacks; null when it cannot be opened. */
export function openIndexedDb(
  factory: IDBFactory | undefined,
  name: string,
  version: number,
  stores: readonly string[],
): Promise<IDBDatabase | null> {
  return new Promise((resolve) => {
    try {
      if (!factory) return resolve(null);
      const request = factory.open(name, version);
      request.onupgradeneeded = () => {
        const db = request.result;
        for (const store of stores) if (!db.objectStoreNames.contains(store)) db.createObjectStore(store);
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    } catch {
      resolve(null);
    }
  });
}

/**
 * Runs `act` in one transaction over the named stores; answers what its
 * returned reader gives once the transaction has committed, `fallback`
 * however else it ends (and without a database).
 */
export function inTransaction<T>(
  db: IDBDatabase | null,
  stores: string | readonly string[],
  mode: IDBTransactionMode,
  act: (tx: IDBTransaction) => () => T,
  fallback: T,
): Promise<T> {
  return new Promise((resolve) => {
    if (!db) return resolve(fallback);
    try {
      const tx = db.transaction(stores as string | string[], mode);
      const result = act(tx);
      tx.oncomplete = () => resolve(result());
      tx.onerror = () => resolve(fallback);
      tx.onabort = () => resolve(fallback);
    } catch {
      resolve(fallback);
    }
  });
}
