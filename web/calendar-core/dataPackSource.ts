/**
 * The pack-file source that packs and lunar tables read through: the index
 * network first with the cached copy as fallback, every other file cache
 * first and never revalidated. A new index fingerprint empties the cache.
 *
 * A file is stored only once it has decoded, so a captive portal's page, a
 * cut-off body or a file changed while served never sticks; a cached copy
 * that fails to decode is deleted and downloaded once more.
 */
import type { PackFileSource } from "./dataPack";
import {
  clearCachedFiles,
  deleteCachedFile,
  readCachedFile,
  writeCachedFile,
  type DataPackDb,
} from "./dataPackCache";
import { INDEX_PATH, indexFingerprint, isUsableIndex } from "./dataPackIndex";
import { downloadPackFile } from "./downloadPackFile";

export interface DataPackSource extends PackFileSource {
  /**
   * Bumped whenever an index with a new fingerprint arrives. Files read in one
   * generation belong together; memos of an older one must open afresh, so a
   * string table is never paired with year files of other packs.
   */
  readonly generation: number;
}

/**
 * How long an opening waits for the index when a cached copy is at hand; after
 * that the copy serves this opening, and the answer, when it comes, still
 * applies the fingerprint rule for the openings after it.
 */
export const INDEX_PATIENCE_MS = 2000;

export function createDataPackSource(
  db: Promise<DataPackDb>,
  indexPatienceMs: number = INDEX_PATIENCE_MS,
): DataPackSource {
  let generation = 0;
  // The fingerprint downloaded last in this run: without a database the cache
  // cannot tell a change, but the packs in memory still must.
  let seen: string | undefined;

  async function getIndex(): Promise<ArrayBuffer> {
    // Asked for at once: the database may still be opening.
    const fresh = downloadIndex();
    // Handled below, after the cache is read; quiet until then.
    fresh.catch(() => undefined);
    const cached = await readCachedFile(await db, INDEX_PATH);
    if (!cached) return fresh;
    // A slow or failing service never holds the calendar back when the cache can serve.
    let timer: ReturnType<typeof setTimeout> | undefined;
    const patience = new Promise<ArrayBuffer>((resolve) => (timer = setTimeout(() => resolve(cached), indexPatienceMs)));
    const answered = fresh.catch(() => cached);
    void answered.then(() => clearTimeout(timer));
    return Promise.race([answered, patience]);
  }

  /** The index from the network, stored when usable; a new fingerprint empties the cache first. */
  async function downloadIndex(): Promise<ArrayBuffer> {
    const fresh = await downloadPackFile(INDEX_PATH);
    // Stored, this would replace a good index and empty the cache for nothing.
    if (!isUsableIndex(fresh)) throw new Error(`${INDEX_PATH}: the answer is no pack index`);
    const fingerprint = indexFingerprint(fresh);
    const conn = await db;
    const cached = await readCachedFile(conn, INDEX_PATH);
    const cacheIsStale = cached !== null && indexFingerprint(cached) !== fingerprint;
    if (cacheIsStale || (seen !== undefined && seen !== fingerprint)) generation += 1;
    seen = fingerprint;
    if (cacheIsStale) await clearCachedFiles(conn);
    await writeCachedFile(conn, INDEX_PATH, fresh);
    return fresh;
  }

  // One download per file at a time, shared by the screen and the prefetch;
  // listed until its copy is stored, so a reader in between never misses the
  // cache and downloads it again.
  const downloads = new Map<string, Promise<ArrayBuffer>>();

  async function getDecoded<T>(path: string, decode: (bytes: ArrayBuffer) => Promise<T>): Promise<T> {
    const conn = await db;
    const shared = downloads.get(path);
    if (shared) return decode(await shared);
    const cached = await readCachedFile(conn, path);
    if (cached) {
      try {
        return await decode(cached);
      } catch {
        await deleteCachedFile(conn, path);
      }
    }
    const started = downloads.get(path);
    if (started) return decode(await started);

    const startedIn = generation;
    const download = downloadPackFile(path);
    downloads.set(path, download);
    const done = () => {
      if (downloads.get(path) === download) downloads.delete(path);
    };
    try {
      const bytes = await download;
      const value = await decode(bytes);
      // A download that began before a fingerprint change may hold the old
      // packs' file: it is used by whoever asked but kept out of the new cache.
      const stored = generation === startedIn ? writeCachedFile(conn, path, bytes) : Promise.resolve();
      void stored.then(done);
      return value;
    } catch (error) {
      done();
      throw error;
    }
  }

  return {
    get generation() {
      return generation;
    },
    get: (path) => (path === INDEX_PATH ? getIndex() : getDecoded(path, async (bytes) => bytes)),
    getDecoded,
  };
}
