/** Which lunar month table a region reads, and its memoised load. */
import type { RegionKey } from "../words/valueLists";
import type { DataPackSource } from "./dataPackSource";
import { gunzipJson } from "./gunzipJson";
import { LunarMonthTable } from "./lunarMonthTable";

export const LUNAR_TABLE_NAMES = ["china", "japan", "korea"] as const;
export type LunarTableName = (typeof LUNAR_TABLE_NAMES)[number];

export function lunarTableFor(region: RegionKey): LunarTableName {
  return region === "japan" ? "japan" : region === "korea" ? "korea" : "china";
}

/** The table's file in the data-pack folder, "lunar-china.json.gz". */
export const lunarTablePath = (name: LunarTableName) => `lunar-${name}.json.gz`;

interface TableLoad {
  readonly load: Promise<LunarMonthTable>;
  /** The source generation the load started in. */
  readonly generation: number;
  /** The table, once the load has succeeded. */
  loaded?: LunarMonthTable;
}

export interface LunarTableLoader {
  loadLunarTable(region: RegionKey): Promise<LunarMonthTable>;
  /** The table `loadLunarTable` would answer, when it has already loaded: no waiting a turn for it. */
  loadedLunarTable(region: RegionKey): LunarMonthTable | undefined;
  readonly lunarTables: ReadonlyMap<LunarTableName, TableLoad>;
}

/**
 * Each table loads once and serves the rest of the run; concurrent requests
 * share the pending load. A failed load is forgotten so the next request
 * retries, and a load from before a change of the packs is replaced.
 */
export function createLunarTableLoader(source: DataPackSource): LunarTableLoader {
  const lunarTables = new Map<LunarTableName, TableLoad>();

  function current(region: RegionKey): TableLoad | undefined {
    const known = lunarTables.get(lunarTableFor(region));
    return known && known.generation === source.generation ? known : undefined;
  }

  function loadLunarTable(region: RegionKey): Promise<LunarMonthTable> {
    const known = current(region);
    if (known) return known.load;

    const name = lunarTableFor(region);
    const load = source
      .getDecoded(lunarTablePath(name), async (bytes) => LunarMonthTable.fromRows(await gunzipJson(bytes)))
      .then(
        (table) => {
          entry.loaded = table;
          return table;
        },
        (error: unknown) => {
          if (lunarTables.get(name) === entry) lunarTables.delete(name);
          throw error;
        },
      );
    const entry: TableLoad = { load, generation: source.generation };
    lunarTables.set(name, entry);
    return load;
  }

  return { loadLunarTable, loadedLunarTable: (region) => current(region)?.loaded, lunarTables };
}
