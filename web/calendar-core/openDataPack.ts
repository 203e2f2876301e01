/**
 * Opens the pack of a language and region at most once per run (per index
 * fingerprint) and starts its prefetch. A failed opening is forgotten, so the
 * screens' retry link opens afresh.
 */
import type { UiLanguage } from "../words/languages";
import type { RegionKey } from "../words/valueLists";
import { DataPack, type PackFileSource } from "./dataPack";
import { INDEX_PATH } from "./dataPackIndex";
import type { DataPackSource } from "./dataPackSource";

/** The source generation of the index a pack was opened with. */
interface Pin {
  generation: number;
}

interface OpenPack {
  readonly opening: Promise<DataPack>;
  readonly pin: Pin;
  /** The pack, once the opening has succeeded. */
  opened?: DataPack;
}

export interface PackOpener {
  /**
   * The pack, opened once per index; `years`, those the caller is about to
   * read, load beside its string table when this call starts the opening.
   */
  openDataPack(language: UiLanguage, region: RegionKey, years?: readonly number[]): Promise<DataPack>;
  /** The pack `openDataPack` would answer, when its opening has already succeeded: no waiting a turn for it. */
  openedDataPack(language: UiLanguage, region: RegionKey): DataPack | undefined;
  /** Language + "/" + region → the pending or finished opening. */
  readonly openPacks: ReadonlyMap<string, OpenPack>;
}

/**
 * The source as one pack sees it. Its string table belongs to the index it was
 * opened with: once a newer fingerprint has emptied the cache, the pack takes
 * no more files, rather than decode them against the wrong table.
 */
function pinnedSource(source: DataPackSource, pin: Pin): PackFileSource {
  async function pinned<T>(path: string, read: () => Promise<T>): Promise<T> {
    const stale = () => source.generation !== pin.generation;
    if (stale()) throw new Error(`${path}: the packs changed after this one was opened`);
    const value = await read();
    if (stale()) throw new Error(`${path}: the packs changed while it was loading`);
    return value;
  }
  return {
    async get(path) {
      if (path === INDEX_PATH) {
        const bytes = await source.get(path);
        pin.generation = source.generation;
        return bytes;
      }
      return pinned(path, () => source.get(path));
    },
    getDecoded: (path, decode) => pinned(path, () => source.getDecoded(path, decode)),
  };
}

export function createPackOpener(source: DataPackSource, prefetchPackYears: (pack: DataPack) => void): PackOpener {
  const openPacks = new Map<string, OpenPack>();

  function current(language: UiLanguage, region: RegionKey): OpenPack | undefined {
    const known = openPacks.get(`${language}/${region}`);
    return known && known.pin.generation === source.generation ? known : undefined;
  }

  function openDataPack(language: UiLanguage, region: RegionKey, years: readonly number[] = []): Promise<DataPack> {
    const known = current(language, region);
    if (known) return known.opening;
    const key = `${language}/${region}`;

    const pin: Pin = { generation: source.generation };
    const opening = DataPack.open(pinnedSource(source, pin), language, region, years).then(
      (pack) => {
        entry.opened = pack;
        prefetchPackYears(pack);
        return pack;
      },
      (error: unknown) => {
        if (openPacks.get(key) === entry) openPacks.delete(key);
        throw error;
      },
    );
    const entry: OpenPack = { opening, pin };
    openPacks.set(key, entry);
    return opening;
  }

  return {
    openDataPack,
    openedDataPack: (language, region) => current(language, region)?.opened,
    openPacks,
  };
}
