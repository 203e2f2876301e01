/** Watches what reaches a data-pack database: each transaction's mode and each key read. */
import type { DataPackDb } from "../dataPackCache";

/** The mode of every transaction and the key of every read from here on. */
export function watchDb(db: DataPackDb): { modes: string[]; reads: string[] } {
  if (!db) throw new Error("no database to watch");
  const seen = { modes: [] as string[], reads: [] as string[] };
  const transaction = db.transaction.bind(db);
  vi.spyOn(db, "transaction").mockImplementation((...args: Parameters<IDBDatabase["transaction"]>) => {
    seen.modes.push(args[1] ?? "readonly");
    const tx = transaction(...args);
    const objectStore = tx.objectStore.bind(tx);
    tx.objectStore = (name) => {
      const store = objectStore(name);
      const get = store.get.bind(store);
      store.get = (key) => {
        seen.reads.push(String(key));
        return get(key);
      };
      return store;
    };
    return tx;
  });
  return seen;
}
