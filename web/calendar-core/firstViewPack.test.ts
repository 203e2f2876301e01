import { IDBFactory } from "fake-indexeddb";
import { openDataPackDb, readCachedFile } from "./dataPackCache";
import { createDataPackRuntime } from "./dataPackRuntime";
import { openFirstView, readAheadPack } from "./firstViewPack";
import { installFakePackService } from "./testSupport/fakePackService";
import { manualIdle } from "./testSupport/manualIdle";
import { samplePackFiles } from "./testSupport/samplePack";
import { watchDb } from "./testSupport/watchDb";

/** A program run over a database that survives it. */
async function run(factory: IDBFactory) {
  const db = await openDataPackDb(factory);
  return { db, ...createDataPackRuntime({ db: Promise.resolve(db), schedule: manualIdle().schedule }) };
}

afterEach(() => vi.unstubAllGlobals());

describe("openFirstView", () => {
  it("opens the pack with the view's years in memory, asked for beside its string table and none past the pack", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const runtime = await run(new IDBFactory());
    openFirstView(runtime, "zh-Hant", "taiwan", [2030, 2031]);
    // No screen asks for the year: it is in memory all the same.
    await vi.waitFor(() => expect(runtime.openedDataPack("zh-Hant", "taiwan")?.loadedDay(2030, 1, 1)?.grid[0]).toBe("甲"));
    expect(service.requests).toEqual(["index.json", "tw/years/2030.json.gz", "tw/strings.json.gz"]);
  });

  it("on a start with a filled cache, leaves the opening nothing to read but the index", async () => {
    installFakePackService(samplePackFiles("f1", "甲"));
    const factory = new IDBFactory();
    const first = await run(factory);
    openFirstView(first, "zh-Hant", "taiwan", [2025, 2026]);
    const stored = ["tw/strings.json.gz", "tw/years/2025.json.gz", "tw/years/2026.json.gz"];
    await vi.waitFor(async () => expect(await Promise.all(stored.map((path) => readCachedFile(first.db, path)))).not.toContain(null));

    const next = await run(factory);
    await readAheadPack(next.dataPackSource, "zh-Hant", "taiwan", [2025, 2026]);
    const { reads } = watchDb(next.db);
    const opened = await next.openDataPack("zh-Hant", "taiwan");
    await Promise.all([opened.year(2025), opened.year(2026)]);
    expect(opened.loadedDay(2026, 1, 1)?.grid[0]).toBe("甲");
    expect(new Set(reads)).toEqual(new Set(["index.json"]));
  });

  it("reads nothing ahead with an empty cache or for a pair the cached index does not name, and stays quiet", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const { dataPackSource, openDataPack } = await run(new IDBFactory());
    await readAheadPack(dataPackSource, "zh-Hant", "taiwan", [2025]);
    await (await openDataPack("zh-Hant", "taiwan")).year(2025);
    await readAheadPack(dataPackSource, "en", "japan", [2025]);
    expect(service.requests).toEqual(["index.json", "tw/strings.json.gz", "tw/years/2025.json.gz"]);
  });
});
