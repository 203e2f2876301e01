/**
 * The pack-file source that packs and lunar tables read through: the index
 * network first with the cached copy as fallback, every other file cache
 * first and never revalidated. A new index fingerprint empties the cache.
 *
 * A file is stored only once it has decoded, so a captive portal's page, a
 * cut-off body or a file changed while served never sticks; a cached copy
 * that fails to decode is deleted and downloaded once more.
 *
 * Cached files can be read ahead while the index is still on its way: what
 * is read ahead serves the first request of its file, but only if the index
 * that comes keeps the cache, so nothing from before a change of the packs
 * is ever used.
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
  /**
   * Reads ahead from the cache alone and never downloads or stores; a file it
   * misses fails. The index it answers is the cached copy or the download
   * already under way, whichever comes first: either names the files to read.
   * What it decodes is kept for the first request of the same file, decoded
   * the same way, in the same generation.
   */
  readonly readAhead: PackFileSource;
}

/** A file read ahead and decoded, waiting for its first request. */
interface ReadAhead {
  readonly decode: (bytes: ArrayBuffer) => Promise<unknown>;
  readonly generation: number;
  /** Undefined when the cache had no copy that decoded. */
  readonly read: Promise<{ readonly value: unknown } | undefined>;
}

function sameBytes(a: ArrayBuffer, b: ArrayBuffer): boolean {
  if (a.byteLength !== b.byteLength) return false;
  const x = new Uint8Array(a);
  const y = new Uint8Array(b);
  return x.every((byte, i) => byte === y[i]);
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
  // The index download under way or done last, for the read-ahead.
  let indexDownload: Promise<ArrayBuffer> | undefined;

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
    indexDownload = downloadPackFile(INDEX_PATH);
    const fresh = await indexDownload;
    // Stored, this would replace a good index and empty the cache for nothing.
    if (!isUsableIndex(fresh)) throw new Error(`${INDEX_PATH}: the answer is no pack index`);
    const fingerprint = indexFingerprint(fresh);
    const conn = await db;
    const cached = await readCachedFile(conn, INDEX_PATH);
    const cacheIsStale = cached !== null && indexFingerprint(cached) !== fingerprint;
    if (cacheIsStale || (seen !== undefined && seen !== fingerprint)) {
      generation += 1;
      readsAhead.clear();
    }
    seen = fingerprint;
    if (cacheIsStale) await clearCachedFiles(conn);
    // Unchanged, the copy stays as it is: a write would only hold up the reads queued behind it.
    if (cached === null || !sameBytes(cached, fresh)) await writeCachedFile(conn, INDEX_PATH, fresh);
    return fresh;
  }

  // One download per file at a time, shared by the screen and the prefetch;
  // listed until its copy is stored, so a reader in between never misses the
  // cache and downloads it again.
  const downloads = new Map<string, Promise<ArrayBuffer>>();
  const readsAhead = new Map<string, ReadAhead>();
  // Paths asked for through getDecoded: reading those ahead would only read them twice.
  const requested = new Set<string>();

  /** The file as read ahead, when that read suits this request; each serves one request. */
  async function takeReadAhead<T>(path: string, decode: (bytes: ArrayBuffer) => Promise<T>): Promise<{ value: T } | undefined> {
    const ahead = readsAhead.get(path);
    if (!ahead) return undefined;
    readsAhead.delete(path);
    if (ahead.decode !== decode || ahead.generation !== generation) return undefined;
    const read = await ahead.read;
    return read && ahead.generation === generation ? { value: read.value as T } : undefined;
  }

  const readAhead: PackFileSource = {
    get(path) {
      const cached = db.then(async (conn) => {
        const bytes = await readCachedFile(conn, path);
        if (!bytes) throw new Error(`${path}: not in the cache`);
        return bytes;
      });
      // The database may still be opening when the service has answered.
      return path === INDEX_PATH && indexDownload ? Promise.any([indexDownload, cached]) : cached;
    },
    async getDecoded<T>(path: string, decode: (bytes: ArrayBuffer) => Promise<T>): Promise<T> {
      const conn = await db;
      if (requested.has(path)) throw new Error(`${path}: already asked for`);
      const read = readCachedFile(conn, path)
        .then(async (bytes) => (bytes ? { value: await decode(bytes) } : undefined))
        // A copy that fails to decode is left to the request, which deletes it.
        .catch(() => undefined);
      readsAhead.set(path, { decode, generation, read });
      const settled = await read;
      if (!settled) throw new Error(`${path}: no usable copy in the cache`);
      return settled.value;
    },
  };

  async function getDecoded<T>(path: string, decode: (bytes: ArrayBuffer) => Promise<T>): Promise<T> {
    requested.add(path);
    const conn = await db;
    const shared = downloads.get(path);
    if (shared) return decode(await shared);
    const early = await takeReadAhead(path, decode);
    if (early) return early.value;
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
    readAhead,
  };
}
