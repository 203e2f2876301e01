/**
 * The calendar's first view, prepared while the shell mounts rather than
 * after its first paint: its pack opens and loads the view's years as soon as
 * it is open, so the screen finds them in memory and draws the month in one
 * go. On a start with a filled cache the string table and those years are
 * read from it meanwhile, while the index is still on its way.
 */
import type { UiLanguage } from "../words/languages";
import type { RegionKey } from "../words/valueLists";
import { decodePackStrings, decodeYearFile, packStringsPath, packYearPath, type DataPack } from "./dataPack";
import { INDEX_PATH, coversYear, indexedPack } from "./dataPackIndex";
import type { DataPackSource } from "./dataPackSource";

/**
 * Reads ahead the string table and the given years of the pack that the
 * cached index names for the language and region, all at once; settles when
 * they are read, and never fails: a cache without them simply leaves every
 * request to the source's own way.
 */
export function readAheadPack(
  source: DataPackSource,
  language: UiLanguage,
  region: RegionKey,
  years: readonly number[],
): Promise<void> {
  const { readAhead } = source;
  const read = async () => {
    const pack = indexedPack(await readAhead.get(INDEX_PATH), language, region);
    const covered = years.filter((year) => coversYear(pack, year));
    await Promise.allSettled([
      readAhead.getDecoded(packStringsPath(pack.name), decodePackStrings),
      ...covered.map((year) => readAhead.getDecoded(packYearPath(pack.name, year), decodeYearFile)),
    ]);
  };
  return read().catch(() => undefined);
}

export interface FirstViewRuntime {
  readonly dataPackSource: DataPackSource;
  openDataPack(language: UiLanguage, region: RegionKey, years: readonly number[]): Promise<DataPack>;
}

/** Opens the pack of the language and region with the years of the first view; failures are the screen's to show. */
export function openFirstView(runtime: FirstViewRuntime, language: UiLanguage, region: RegionKey, years: readonly number[]): void {
  runtime
    .openDataPack(language, region, years)
    .then((pack) => Promise.allSettled(years.filter((year) => pack.covers(year)).map((year) => pack.year(year))))
    .catch(() => undefined);
  void readAheadPack(runtime.dataPackSource, language, region, years);
}
