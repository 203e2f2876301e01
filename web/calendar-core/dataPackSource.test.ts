import { IDBFactory } from "fake-indexeddb";
import { openDataPackDb, readCachedFile, writeCachedFile, type DataPackDb } from "./dataPackCache";
import { indexFingerprint, isUsableIndex } from "./dataPackIndex";
import { createDataPackSource } from "./dataPackSource";
import { decodePackStrings, decodeYearFile } from "./dataPack";
import { gz, installFakePackService, toArrayBuffer, utf8 } from "./testSupport/fakePackService";
import { indexFile, samplePackFiles } from "./testSupport/samplePack";
import { watchDb } from "./testSupport/watchDb";

const text = (bytes: ArrayBuffer | null) => (bytes ? new TextDecoder().decode(bytes) : null);

/** Every key of the store, to see what the cache holds. */
function cachedPaths(db: DataPackDb): Promise<string[]> {
  return new Promise((resolve) => {
    const request = db!.transaction("files").objectStore("files").getAllKeys();
    request.onsuccess = () => resolve((request.result as string[]).sort());
  });
}

/** The cache as an earlier run with these packs left it. */
async function fillCache(db: DataPackDb, files: Record<string, ArrayBuffer>): Promise<void> {
  for (const [path, bytes] of Object.entries(files)) await writeCachedFile(db, path, bytes);
}

/** Lets a write that the source started without waiting finish. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 10));

afterEach(() => vi.unstubAllGlobals());

describe("indexFingerprint and isUsableIndex", () => {
  it.each([
    ['{"fingerprint":"f1","regions":{},"packs":{}}', "f1", true],
    ['{"regions":{},"packs":{}}', "", true],
    ['{"fingerprint":7,"regions":{},"packs":{}}', "", true],
    ['{"fingerprint":"f1","packs":{}}', "f1", false],
    ['{"fingerprint":"f1","regions":{},"packs":[]}', "f1", false],
    ["<html>captive portal</html>", "", false],
    ["", "", false],
  ])("%s has fingerprint %j and usable %s", (json, fingerprint, usable) => {
    expect(indexFingerprint(utf8(json))).toBe(fingerprint);
    expect(isUsableIndex(utf8(json))).toBe(usable);
  });
});

describe("dataPackSource", () => {
  async function setup(files = samplePackFiles("f1", "甲")) {
    const service = installFakePackService(files);
    const db = await openDataPackDb(new IDBFactory());
    return { service, db, source: createDataPackSource(Promise.resolve(db)) };
  }

  it("on a first start downloads and stores the index and each file on demand, then serves files from the cache", async () => {
    const { service, db, source } = await setup();
    expect(text(await source.get("index.json"))).toContain('"f1"');
    expect(text(await readCachedFile(db, "index.json"))).toContain('"f1"');
    await source.get("tw/strings.json.gz");
    await settle();
    expect(await cachedPaths(db)).toEqual(["index.json", "tw/strings.json.gz"]);

    await source.get("tw/strings.json.gz");
    await source.get("index.json");
    expect(service.requests).toEqual(["index.json", "tw/strings.json.gz", "index.json"]);
    expect(source.generation).toBe(0);
  });

  it("asks for the index at once, while the database is still opening", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    let open: (db: DataPackDb) => void = () => undefined;
    const db = await openDataPackDb(new IDBFactory());
    const source = createDataPackSource(new Promise<DataPackDb>((resolve) => (open = resolve)));
    const index = source.get("index.json");
    await settle();
    expect(service.requests).toEqual(["index.json"]);
    open(db);
    expect(text(await index)).toContain('"f1"');
    expect(text(await readCachedFile(db, "index.json"))).toContain('"f1"');
  });

  it("offline, serves the cached index and cached files, and fails a file never cached", async () => {
    const { service, db, source } = await setup();
    await writeCachedFile(db, "index.json", indexFile("f1"));
    await writeCachedFile(db, "tw/years/2025.json.gz", utf8("2025"));
    service.offline = true;
    expect(indexFingerprint(await source.get("index.json"))).toBe("f1");
    expect(text(await source.get("tw/years/2025.json.gz"))).toBe("2025");
    await expect(source.get("tw/years/2024.json.gz")).rejects.toThrow("Failed to fetch");
  });

  it("fails the index when neither the network nor the cache has it", async () => {
    const { service, source } = await setup();
    service.files.set("index.json", 500);
    await expect(source.get("index.json")).rejects.toThrow("index.json → 500");
  });

  it("empties the whole cache when the fingerprint changes, before storing the new index", async () => {
    const { service, db, source } = await setup(samplePackFiles("f2", "乙"));
    await writeCachedFile(db, "index.json", indexFile("f1"));
    await writeCachedFile(db, "tw/strings.json.gz", utf8("old strings"));
    await writeCachedFile(db, "lunar-china.json.gz", utf8("old table"));

    expect(indexFingerprint(await source.get("index.json"))).toBe("f2");
    expect(await cachedPaths(db)).toEqual(["index.json"]);
    expect(indexFingerprint((await readCachedFile(db, "index.json"))!)).toBe("f2");
    expect(source.generation).toBe(1);

    // Later requests refill the cache from the network.
    expect(await source.get("tw/strings.json.gz")).toEqual(service.files.get("tw/strings.json.gz"));
  });

  it("counts two indexes without a fingerprint as equal", async () => {
    const { db, source } = await setup({ "index.json": indexFile(undefined) });
    await writeCachedFile(db, "index.json", indexFile(undefined));
    await writeCachedFile(db, "tw/strings.json.gz", utf8("kept"));
    await source.get("index.json");
    expect(await cachedPaths(db)).toEqual(["index.json", "tw/strings.json.gz"]);
    expect(source.generation).toBe(0);
  });

  it.each([
    ["no JSON", utf8("<html>Sign in to the hotel network</html>")],
    ["no packs object", utf8('{"fingerprint":"f9","regions":{}}')],
    ["no regions object", utf8('{"fingerprint":"f9","packs":{}}')],
  ])("treats a 2xx index with %s as a failed download: the cached index stands, nothing is cleared", async (_, broken) => {
    const { db, source } = await setup({ "index.json": broken });
    await writeCachedFile(db, "index.json", indexFile("f1"));
    await writeCachedFile(db, "tw/strings.json.gz", utf8("kept"));
    expect(indexFingerprint(await source.get("index.json"))).toBe("f1");
    expect(await cachedPaths(db)).toEqual(["index.json", "tw/strings.json.gz"]);
    expect(indexFingerprint((await readCachedFile(db, "index.json"))!)).toBe("f1");
  });

  it("fails a broken index that no cached copy can replace, storing nothing", async () => {
    const { db, source } = await setup({ "index.json": utf8("<html>") });
    await expect(source.get("index.json")).rejects.toThrow();
    expect(await cachedPaths(db)).toEqual([]);
  });

  it("without a database fetches every file from the network on each request", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const source = createDataPackSource(Promise.resolve(null));
    await source.get("index.json");
    await source.get("tw/strings.json.gz");
    await source.get("tw/strings.json.gz");
    expect(service.requests).toEqual(["index.json", "tw/strings.json.gz", "tw/strings.json.gz"]);
  });

  it("without a database still notices a new fingerprint within the run", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const source = createDataPackSource(Promise.resolve(null));
    await source.get("index.json");
    service.files.set("index.json", indexFile("f2"));
    await source.get("index.json");
    expect(source.generation).toBe(1);
  });

  it("keeps a file whose download began before a fingerprint change out of the new cache", async () => {
    const { service, db, source } = await setup();
    await source.get("index.json");
    let answer!: () => void;
    const gate = new Promise<void>((resolve) => (answer = resolve));
    const realFetch = globalThis.fetch;
    vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
      if (url.endsWith("2025.json.gz")) await gate;
      return realFetch(url, init);
    });
    const slow = source.get("tw/years/2025.json.gz");
    service.files.set("index.json", indexFile("f2"));
    await source.get("index.json");
    answer();
    await slow;
    await settle();
    expect(await cachedPaths(db)).toEqual(["index.json"]);
  });

  it("with a cached index, a slow service is waited for only briefly; its late answer still counts", async () => {
    const service = installFakePackService(samplePackFiles("f2", "乙"));
    const db = await openDataPackDb(new IDBFactory());
    const source = createDataPackSource(Promise.resolve(db), 20);
    await writeCachedFile(db, "index.json", indexFile("f1"));
    let answer!: () => void;
    const gate = new Promise<void>((resolve) => (answer = resolve));
    const realFetch = globalThis.fetch;
    vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
      await gate;
      return realFetch(url, init);
    });
    expect(indexFingerprint(await source.get("index.json"))).toBe("f1");
    expect(source.generation).toBe(0);
    answer();
    await vi.waitFor(() => expect(source.generation).toBe(1));
    expect(indexFingerprint((await readCachedFile(db, "index.json"))!)).toBe("f2");
    expect(service.count("index.json")).toBe(1);
  });

  describe("a file is kept only once it decodes", () => {
    const YEAR = "tw/years/2025.json.gz";
    const good = () => samplePackFiles("f1", "甲")[YEAR]!;
    const fullGzip = new Uint8Array(good());

    it.each([
      ["a captive portal's page", utf8("<!doctype html><title>Sign in to the network</title>")],
      ["a cut-off body", toArrayBuffer(fullGzip.slice(0, fullGzip.length - 9))],
      ["JSON that is no year file", gz(["not", "a", "year"])],
    ])("%s fails like a failed download and is not stored; the next healthy answer is", async (_, bad) => {
      const { service, db, source } = await setup();
      service.files.set(YEAR, bad);
      await expect(source.getDecoded(YEAR, decodeYearFile)).rejects.toThrow();
      await settle();
      expect(await readCachedFile(db, YEAR)).toBeNull();

      service.files.set(YEAR, good());
      expect(Object.keys(await source.getDecoded(YEAR, decodeYearFile))).toContain("01-01");
      await settle();
      expect(await readCachedFile(db, YEAR)).not.toBeNull();
    });

    it("a cached copy that does not decode is deleted and downloaded once more", async () => {
      const { service, db, source } = await setup();
      await writeCachedFile(db, YEAR, utf8("<html>portal</html>"));
      expect(Object.keys(await source.getDecoded(YEAR, decodeYearFile))).toContain("01-01");
      expect(service.count(YEAR)).toBe(1);
      await settle();
      expect(Object.keys(await decodeYearFile((await readCachedFile(db, YEAR))!))).toContain("01-01");

      // Bad in the cache and on the network: an ordinary failure, nothing kept.
      await writeCachedFile(db, YEAR, utf8("garbage"));
      service.files.set(YEAR, 503);
      await expect(source.getDecoded(YEAR, decodeYearFile)).rejects.toThrow(`${YEAR} → 503`);
      expect(service.count(YEAR)).toBe(2);
      expect(await readCachedFile(db, YEAR)).toBeNull();
    });

    it("readers of one file at once share its download, and a reader after it finds the cache", async () => {
      const { service, source } = await setup();
      const [a, b] = await Promise.all([source.getDecoded(YEAR, decodeYearFile), source.getDecoded(YEAR, decodeYearFile)]);
      expect(a).toEqual(b);
      await source.getDecoded(YEAR, decodeYearFile);
      expect(service.count(YEAR)).toBe(1);
    });
  });

  it.each([
    ["the same bytes", indexFile("f1"), []],
    ["other bytes with the same fingerprint", indexFile("f1", { tw: { first: 2020, last: 2031 } }), ["readwrite"]],
  ])("an index of %s as the cached one is written again only when it changed", async (_, fresh, writes) => {
    const { db, source } = await setup({ "index.json": fresh });
    await writeCachedFile(db, "index.json", indexFile("f1"));
    const { modes } = watchDb(db);
    await source.get("index.json");
    expect(modes.filter((mode) => mode === "readwrite")).toEqual(writes);
    expect(text(await readCachedFile(db, "index.json"))).toBe(text(fresh));
  });

  describe("reading ahead from the cache", () => {
    const YEAR = "tw/years/2025.json.gz";
    const STRINGS = "tw/strings.json.gz";

    it("serves a file's first request once the index keeps the cache, without reading or decoding it again", async () => {
      const { service, db, source } = await setup();
      await fillCache(db, samplePackFiles("f1", "甲"));
      const decode = vi.fn(decodeYearFile);
      const ahead = await source.readAhead.getDecoded(YEAR, decode);
      await source.get("index.json");
      const { reads } = watchDb(db);
      expect(await source.getDecoded(YEAR, decode)).toBe(ahead);
      expect(reads).toEqual([]);
      expect(decode).toHaveBeenCalledTimes(1);

      // Only the first: later requests read the cache as before.
      await source.getDecoded(YEAR, decode);
      expect(reads).toEqual([YEAR]);
      expect(service.requests).toEqual(["index.json"]);
    });

    it("takes the index from the download under way when it comes before the database opens", async () => {
      installFakePackService(samplePackFiles("f2", "乙"));
      let open: (db: DataPackDb) => void = () => undefined;
      const db = await openDataPackDb(new IDBFactory());
      await writeCachedFile(db, "index.json", indexFile("f1"));
      const source = createDataPackSource(new Promise<DataPackDb>((resolve) => (open = resolve)));
      const index = source.get("index.json");
      expect(indexFingerprint(await source.readAhead.get("index.json"))).toBe("f2");
      open(db);
      await index;
      // Without a download under way the cache answers.
      expect(indexFingerprint(await createDataPackSource(Promise.resolve(db)).readAhead.get("index.json"))).toBe("f2");
    });

    it("never hands over a file read before the index announced new packs", async () => {
      const { db, source } = await setup(samplePackFiles("f2", "乙"));
      await fillCache(db, samplePackFiles("f1", "甲"));
      expect(await source.readAhead.getDecoded(STRINGS, decodePackStrings)).toEqual(["甲"]);
      await source.get("index.json");
      expect(await source.getDecoded(STRINGS, decodePackStrings)).toEqual(["乙"]);
    });

    it.each([
      ["is not in the cache", null],
      ["does not decode", utf8("<html>portal</html>")],
    ])("of a file that %s fails without a request; its own request then downloads it", async (_, cached) => {
      const { service, db, source } = await setup();
      if (cached) await writeCachedFile(db, YEAR, cached);
      await expect(source.readAhead.get("index.json")).rejects.toThrow("not in the cache");
      await expect(source.readAhead.getDecoded(YEAR, decodeYearFile)).rejects.toThrow();
      expect(service.requests).toEqual([]);
      expect(Object.keys(await source.getDecoded(YEAR, decodeYearFile))).toContain("01-01");
      expect(service.requests).toEqual([YEAR]);
    });

    it("leaves a file already asked for to its request, and a different decoding to its own", async () => {
      const { db, source } = await setup();
      await fillCache(db, samplePackFiles("f1", "甲"));
      const { reads } = watchDb(db);
      const asked = source.getDecoded(YEAR, decodeYearFile);
      await expect(source.readAhead.getDecoded(YEAR, decodeYearFile)).rejects.toThrow("already asked for");
      await asked;
      expect(reads).toEqual([YEAR]);

      await source.readAhead.getDecoded(STRINGS, async (bytes) => bytes);
      expect(await source.getDecoded(STRINGS, decodePackStrings)).toEqual(["甲"]);
      expect(reads).toEqual([YEAR, STRINGS, STRINGS]);
    });
  });
});
