/** The pack index, "index.json": plain UTF-8 JSON naming every pack and its years. */
import type { UiLanguage } from "../words/languages";
import type { RegionKey } from "../words/valueLists";
import { isJsonObject } from "../shared/isJsonObject";

export const INDEX_PATH = "index.json";

function parseJson(bytes: ArrayBuffer): unknown {
  try {
    return JSON.parse(new TextDecoder().decode(bytes));
  } catch {
    return undefined;
  }
}

/** The `fingerprint` text of an index; empty when it has none or is no valid JSON. */
export function indexFingerprint(bytes: ArrayBuffer): string {
  const index = parseJson(bytes);
  return isJsonObject(index) && typeof index.fingerprint === "string" ? index.fingerprint : "";
}

/**
 * Whether downloaded bytes can stand as the index: JSON with a `regions` and a
 * `packs` object. Anything else (an error page of a captive portal answered
 * with 200, say) is treated as a failed download.
 */
export function isUsableIndex(bytes: ArrayBuffer): boolean {
  const index = parseJson(bytes);
  return isJsonObject(index) && isJsonObject(index.regions) && isJsonObject(index.packs);
}

/** A pack as the index names it: its name and the first and last year it covers. */
export interface IndexedPack {
  readonly name: string;
  readonly first: number;
  readonly last: number;
}

/** Whether the pack has a year file for `year`. */
export function coversYear(pack: Pick<IndexedPack, "first" | "last">, year: number): boolean {
  return pack.first <= year && year <= pack.last;
}

/** The pack the index names for a language and region; throws when it names none or lacks its years. */
export function indexedPack(bytes: ArrayBuffer, language: UiLanguage, region: RegionKey): IndexedPack {
  const index: unknown = JSON.parse(new TextDecoder().decode(bytes));
  const regions = isJsonObject(index) && isJsonObject(index.regions) ? index.regions : {};
  const name = Object.hasOwn(regions, `${language}/${region}`) ? regions[`${language}/${region}`] : undefined;
  if (typeof name !== "string") throw new Error(`数据包里没有 ${language}/${region}`);
  const packs = isJsonObject(index) && isJsonObject(index.packs) ? index.packs : {};
  const pack = Object.hasOwn(packs, name) ? packs[name] : undefined;
  if (!isJsonObject(pack) || !Number.isInteger(pack.first) || !Number.isInteger(pack.last)) {
    throw new Error(`pack ${name} is missing from the index`);
  }
  return { name, first: pack.first as number, last: pack.last as number };
}
