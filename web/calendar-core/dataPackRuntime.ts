/**
 * The data-pack file cache, its source and the memos, wired together. The
 * program has one of each, made here when the front end loads; the database
 * connection is opened then, once, before any request.
 */
import { openDataPackDb, type DataPackDb } from "./dataPackCache";
import { createDataPackSource } from "./dataPackSource";
import { createLunarTableLoader } from "./loadLunarTable";
import { createPackOpener } from "./openDataPack";
import { createPrefetcher, type IdleScheduler } from "./prefetchPackYears";

export interface DataPackRuntimeDeps {
  readonly db: Promise<DataPackDb>;
  readonly schedule?: IdleScheduler;
  readonly currentYear?: () => number;
}

export function createDataPackRuntime({ db, schedule, currentYear }: DataPackRuntimeDeps) {
  const dataPackSource = createDataPackSource(db);
  const prefetcher = createPrefetcher({ db, source: dataPackSource, schedule, currentYear });
  const opener = createPackOpener(dataPackSource, prefetcher.prefetchPackYears);
  const lunar = createLunarTableLoader(dataPackSource);
  return { dataPackDb: db, dataPackSource, ...prefetcher, ...opener, ...lunar };
}

export const { dataPackDb, dataPackSource, openDataPack, openedDataPack, loadLunarTable, loadedLunarTable } =
  createDataPackRuntime({ db: openDataPackDb() });
