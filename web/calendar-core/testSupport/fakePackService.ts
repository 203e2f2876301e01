/**
 * A scripted stand-in for the data-pack service, installed as the global
 * fetch: files by path, a status for a path, going offline, hanging; every
 * request is recorded.
 */
import { gzipSync } from "node:zlib";
import { DATAPACK_BASE_URL } from "../downloadPackFile";

export const toArrayBuffer = (bytes: Uint8Array) =>
  bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
export const utf8 = (text: string) => toArrayBuffer(new TextEncoder().encode(text));
export const gz = (value: unknown) => toArrayBuffer(gzipSync(JSON.stringify(value)));

export interface FakePackService {
  /** A file's bytes, or the status number to answer with. */
  readonly files: Map<string, ArrayBuffer | number>;
  /** The path of every request, in order. */
  readonly requests: string[];
  /** How many requests went to one path. */
  count(path: string): number;
  offline: boolean;
  /** Requests never answer. */
  hanging: boolean;
  readonly inits: RequestInit[];
}

export function installFakePackService(files: Record<string, ArrayBuffer | number> = {}): FakePackService {
  const service: FakePackService = {
    files: new Map(Object.entries(files)),
    requests: [],
    inits: [],
    count: (path) => service.requests.filter((p) => p === path).length,
    offline: false,
    hanging: false,
  };
  vi.stubGlobal("fetch", async (url: string, init: RequestInit = {}) => {
    if (!url.startsWith(DATAPACK_BASE_URL)) throw new TypeError(`unexpected address ${url}`);
    const path = url.slice(DATAPACK_BASE_URL.length);
    service.requests.push(path);
    service.inits.push(init);
    if (service.offline) throw new TypeError("Failed to fetch");
    if (service.hanging) return new Promise<never>(() => {});
    const file = service.files.get(path);
    if (file === undefined) return new Response("not found", { status: 404 });
    if (typeof file === "number") return new Response("", { status: file });
    return new Response(file, { status: 200 });
  });
  return service;
}
