/** The pack index, "index.json": plain UTF-8 JSON naming every pack and its years. */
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
