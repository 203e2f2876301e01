/**
 * The pack-file source that packs and lunar tables read through: the index
 * network first with the cached copy as fallback, every other file cache
 * first and never revalidated. A new index fingerprint empties the cache.
 */
import type { PackFileSource } from "./dataPack";
import { clearCachedFiles, readCachedFile, writeCachedFile, type DataPackDb } from "./dataPackCache";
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

export function createDataPackSource(db: Promise<DataPackDb>): DataPackSource {
  let generation = 0;
  // The fingerprint downloaded last in this run: without a database the cache
  // cannot tell a change, but the packs in memory still must.
  let seen: string | undefined;

  async function getIndex(): Promise<ArrayBuffer> {
    const conn = await db;
    try {
      const fresh = await downloadPackFile(INDEX_PATH);
      // Stored, this would replace a good index and empty the cache for nothing.
      if (!isUsableIndex(fresh)) throw new Error(`${INDEX_PATH}: the answer is no pack index`);
      const fingerprint = indexFingerprint(fresh);
      const cached = await readCachedFile(conn, INDEX_PATH);
      const cacheIsStale = cached !== null && indexFingerprint(cached) !== fingerprint;
      if (cacheIsStale || (seen !== undefined && seen !== fingerprint)) generation += 1;
      seen = fingerprint;
      if (cacheIsStale) await clearCachedFiles(conn);
      await writeCachedFile(conn, INDEX_PATH, fresh);
      return fresh;
    } catch (error) {
      const cached = await readCachedFile(conn, INDEX_PATH);
      if (cached) return cached;
      throw error;
    }
  }

  async function getFile(path: string): Promise<ArrayBuffer> {
    const conn = await db;
    const cached = await readCachedFile(conn, path);
    if (cached) return cached;
    const startedIn = generation;
    const bytes = await downloadPackFile(path);
    // A download that began before a fingerprint change may hold the old
    // packs' file: it is used by whoever asked but kept out of the new cache.
    if (generation === startedIn) void writeCachedFile(conn, path, bytes);
    return bytes;
  }

  return {
    get generation() {
      return generation;
    },
    get: (path) => (path === INDEX_PATH ? getIndex() : getFile(path)),
  };
}
