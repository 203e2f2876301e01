import { IDBFactory } from "fake-indexeddb";
import { openDataPackDb } from "./dataPackCache";
import { createDataPackRuntime } from "./dataPackRuntime";
import { readAheadPack } from "./readAheadPack";
import { installFakePackService } from "./testSupport/fakePackService";
import { manualIdle } from "./testSupport/manualIdle";
import { samplePackFiles } from "./testSupport/samplePack";
import { watchDb } from "./testSupport/watchDb";

/** A program run over a database that survives it. */
async function run(factory: IDBFactory) {
  const db = await openDataPackDb(factory);
  return { db, ...createDataPackRuntime({ db: Promise.resolve(db), schedule: manualIdle().schedule }) };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 10));

afterEach(() => vi.unstubAllGlobals());

describe("readAheadPack", () => {
  it("on a start with a filled cache, leaves opening the pack and its first years nothing to read but the index", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const factory = new IDBFactory();
    const first = await run(factory);
    const pack = await first.openDataPack("zh-Hant", "taiwan");
    await Promise.all([pack.year(2025), pack.year(2026)]);
    await settle();

    const next = await run(factory);
    readAheadPack(next.dataPackSource, "zh-Hant", "taiwan", [2025, 2026, 2031]);
    await settle();
    const { reads } = watchDb(next.db);
    const opened = await next.openDataPack("zh-Hant", "taiwan");
    await Promise.all([opened.year(2025), opened.year(2026)]);
    expect((await opened.day(2026, 1, 1))?.grid[0]).toBe("甲");
    expect(new Set(reads)).toEqual(new Set(["index.json"]));
    // The year past the pack's last is never asked for.
    expect(service.requests.filter((path) => path.includes("2031"))).toEqual([]);
  });

  it("with an empty cache or a pair the cached index does not name, reads nothing ahead and stays quiet", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const { dataPackSource, openDataPack } = await run(new IDBFactory());
    readAheadPack(dataPackSource, "zh-Hant", "taiwan", [2025]);
    await settle();
    await (await openDataPack("zh-Hant", "taiwan")).year(2025);
    readAheadPack(dataPackSource, "en", "japan", [2025]);
    await settle();
    expect(service.requests).toEqual(["index.json", "tw/strings.json.gz", "tw/years/2025.json.gz"]);
  });
});
