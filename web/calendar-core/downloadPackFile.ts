/** Downloads one file of the service's data-pack folder. */
import { fetchFromService } from "./serviceFetch";

export const DATAPACK_BASE_URL = `${__SERVICE_URL__}/datapack/`;

/**
 * The file's bytes by a plain GET without credentials. A status other than
 * 2xx fails with "<path> → <status>"; a network failure or time-out fails
 * with the platform's error.
 */
export function downloadPackFile(path: string): Promise<ArrayBuffer> {
  return fetchFromService(DATAPACK_BASE_URL + path, { credentials: "omit" }, async (response) => {
    if (!response.ok) throw new Error(`${path} → ${response.status}`);
    return response.arrayBuffer();
  });
}
