/**
 * Warms the file cache with an opened pack's year files in idle time, one file
 * per idle period, nearest years first. It only fills the cache; the pack
 * loads its years on first use and then finds them there.
 */
import { packYearPath, type DataPack } from "./dataPack";
import { readCachedFile, type DataPackDb } from "./dataPackCache";
import type { DataPackSource } from "./dataPackSource";
import { checkGzip } from "./gunzipJson";

/** The wait between steps where the web view has no idle callback (WebKitGTK has none). */
export const IDLE_FALLBACK_DELAY_MS = 200;

/** Runs a step in a later idle period; what the step returns is not awaited. */
export type IdleScheduler = (step: () => unknown) => void;

export const whenIdle: IdleScheduler = (step) => {
  if (typeof globalThis.requestIdleCallback === "function") globalThis.requestIdleCallback(() => step());
  else setTimeout(step, IDLE_FALLBACK_DELAY_MS);
};

/** The years first..last by distance from the current year; at equal distance the earlier first. */
export function prefetchOrder(first: number, last: number, currentYear: number): number[] {
  const years: number[] = [];
  for (let year = first; year <= last; year++) years.push(year);
  return years.sort((a, b) => Math.abs(a - currentYear) - Math.abs(b - currentYear) || a - b);
}

export interface PrefetchDeps {
  readonly db: Promise<DataPackDb>;
  readonly source: DataPackSource;
  readonly schedule?: IdleScheduler;
  readonly currentYear?: () => number;
}

export interface Prefetcher {
  prefetchPackYears(pack: DataPack): void;
  /** Pack name → the source generation its prefetch started in. */
  readonly prefetchedPacks: ReadonlyMap<string, number>;
}

export function createPrefetcher({
  db,
  source,
  schedule = whenIdle,
  currentYear = () => new Date().getFullYear(),
}: PrefetchDeps): Prefetcher {
  const prefetchedPacks = new Map<string, number>();

  function prefetchPackYears(pack: DataPack): void {
    const generation = source.generation;
    if (prefetchedPacks.get(pack.name) === generation) return;
    prefetchedPacks.set(pack.name, generation);
    const years = prefetchOrder(pack.first, pack.last, currentYear());

    const step = async (i: number): Promise<void> => {
      const year = years[i];
      // Past the end, or the packs changed: the newer pack prefetches its own.
      if (year === undefined || source.generation !== generation) return;
      const conn = await db;
      // Without a database nothing fetched here could be kept.
      if (!conn) return;
      const path = packYearPath(pack.name, year);
      if (!(await readCachedFile(conn, path))) {
        try {
          // Through the source: one download at a time, stored once it is whole.
          // Only the gzip is checked: a year file's parse is a long task on
          // the page's one thread, and the pack parses it when it is used
          // (a cached copy that does not parse is then fetched again).
          await source.getDecoded(path, checkGzip);
        } catch {
          // Stop here; a later opening of this pack may start again.
          if (prefetchedPacks.get(pack.name) === generation) prefetchedPacks.delete(pack.name);
          return;
        }
        if (source.generation !== generation) return;
      }
      schedule(() => step(i + 1));
    };
    schedule(() => step(0));
  }

  return { prefetchPackYears, prefetchedPacks };
}
