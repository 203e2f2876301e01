/**
 * The first view's files, read from the cache while the index is still on
 * its way: on a start with a filled cache the calendar's pack then opens and
 * shows its days without waiting for one cache read after another.
 */
import type { UiLanguage } from "../settings/languages";
import type { RegionKey } from "../settings/valueLists";
import { decodePackStrings, decodeYearFile, packStringsPath, packYearPath } from "./dataPack";
import { INDEX_PATH, indexedPack } from "./dataPackIndex";
import type { DataPackSource } from "./dataPackSource";

/**
 * Reads ahead the string table and the given years of the pack that the
 * cached index names for the language and region, all at once. Quiet: a
 * cache without them simply leaves every request to the source's own way.
 */
export function readAheadPack(source: DataPackSource, language: UiLanguage, region: RegionKey, years: readonly number[]): void {
  const { readAhead } = source;
  const read = async () => {
    const pack = indexedPack(await readAhead.get(INDEX_PATH), language, region);
    const covered = years.filter((year) => pack.first <= year && year <= pack.last);
    await Promise.allSettled([
      readAhead.getDecoded(packStringsPath(pack.name), decodePackStrings),
      ...covered.map((year) => readAhead.getDecoded(packYearPath(pack.name, year), decodeYearFile)),
    ]);
  };
  read().catch(() => undefined);
}
