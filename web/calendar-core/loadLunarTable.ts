/** Which lunar month table a region reads, and its memoised load. */
import type { RegionKey } from "../settings/valueLists";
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
}

export interface LunarTableLoader {
  loadLunarTable(region: RegionKey): Promise<LunarMonthTable>;
  readonly lunarTables: ReadonlyMap<LunarTableName, TableLoad>;
}

/**
 * Each table loads once and serves the rest of the run; concurrent requests
 * share the pending load. A failed load is forgotten so the next request
 * retries, and a load from before a change of the packs is replaced.
 */
export function createLunarTableLoader(source: DataPackSource): LunarTableLoader {
  const lunarTables = new Map<LunarTableName, TableLoad>();

  function loadLunarTable(region: RegionKey): Promise<LunarMonthTable> {
    const name = lunarTableFor(region);
    const known = lunarTables.get(name);
    if (known && known.generation === source.generation) return known.load;

    const load = source
      .getDecoded(lunarTablePath(name), async (bytes) => LunarMonthTable.fromRows(await gunzipJson(bytes)))
      .catch((error: unknown) => {
        if (lunarTables.get(name) === entry) lunarTables.delete(name);
        throw error;
      });
    const entry: TableLoad = { load, generation: source.generation };
    lunarTables.set(name, entry);
    return load;
  }

  return { loadLunarTable, lunarTables };
}
