/** A screen's lunar month table for the settings region. */
import { useEffect, useState } from "react";
import type { RegionKey } from "../words/valueLists";
import { loadedLunarTable, loadLunarTable } from "./dataPackRuntime";
import type { LunarMonthTable } from "./lunarMonthTable";

/**
 * Null until the region's table has loaded, and null when its load fails. On a
 * region change the previous table stays until the new one arrives; a result
 * that comes after a later change or after the screen closed is dropped.
 */
export function useLunarLookup(
  region: RegionKey,
  load: (region: RegionKey) => Promise<LunarMonthTable> = loadLunarTable,
  // What `load` already holds: a screen drawn again finds the table in its first render.
  loaded: (region: RegionKey) => LunarMonthTable | undefined = load === loadLunarTable ? loadedLunarTable : () => undefined,
): LunarMonthTable | null {
  const [table, setTable] = useState<LunarMonthTable | null>(() => loaded(region) ?? null);
  useEffect(() => {
    let current = true;
    load(region).then(
      (loaded) => current && setTable(loaded),
      () => current && setTable(null),
    );
    return () => {
      current = false;
    };
  }, [region, load]);
  return loaded(region) ?? table;
}
