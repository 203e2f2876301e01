import { IDBFactory } from "fake-indexeddb";
import { openDataPackDb, readCachedFile, writeCachedFile } from "./dataPackCache";
import { createDataPackRuntime } from "./dataPackRuntime";
import { gz, installFakePackService } from "./testSupport/fakePackService";
import { manualIdle } from "./testSupport/manualIdle";
import { indexFile, samplePackFiles } from "./testSupport/samplePack";

/** A program run over a database that survives it (pass the same factory to "restart"). */
function run(factory = new IDBFactory()) {
  const idle = manualIdle();
  const db = openDataPackDb(factory);
  const runtime = createDataPackRuntime({ db, schedule: idle.schedule, currentYear: () => 2025 });
  return { ...runtime, idle, db, factory };
}

const gridText = async (pack: { day(y: number, m: number, d: number): Promise<{ grid: readonly (string | null)[] } | null> }, year: number) =>
  (await pack.day(year, 1, 1))?.grid[0];

afterEach(() => vi.unstubAllGlobals());

describe("openDataPack", () => {
  it("opens each language and region once, with one download of the index", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const { openDataPack, openedDataPack } = run();
    const opening = Promise.all([openDataPack("zh-Hant", "taiwan"), openDataPack("zh-Hant", "taiwan")]);
    expect(openedDataPack("zh-Hant", "taiwan")).toBeUndefined();
    const [a, b] = await opening;
    expect(openedDataPack("zh-Hant", "taiwan")).toBe(a);
    expect(await openDataPack("zh-Hant", "taiwan")).toBe(a);
    expect(b).toBe(a);
    expect(service.count("index.json")).toBe(1);
    expect(service.count("tw/strings.json.gz")).toBe(1);
    expect(await gridText(a, 2025)).toBe("甲");
  });

  it("forgets a failed opening, so the next request downloads the index again", async () => {
    const service = installFakePackService({ ...samplePackFiles("f1", "甲"), "index.json": 503 });
    const { openDataPack, openPacks } = run();
    await expect(openDataPack("zh-Hant", "taiwan")).rejects.toThrow("index.json → 503");
    expect(openPacks.size).toBe(0);
    service.files.set("index.json", indexFile("f1"));
    const pack = await openDataPack("zh-Hant", "taiwan");
    expect(pack.name).toBe("tw");
    expect(service.count("index.json")).toBe(2);
  });

  it("opens from a warm cache without network, and fails only the years never cached", async () => {
    const service = installFakePackService({ ...samplePackFiles("f1", "甲"), "tw/years/2020.json.gz": 404 });
    const first = run();
    await first.openDataPack("zh-Hant", "taiwan");
    await first.idle.runAll(); // the prefetch stops at 2020, before 2030

    service.offline = true;
    const offline = await run(first.factory).openDataPack("zh-Hant", "taiwan");
    expect(await gridText(offline, 2025)).toBe("甲");
    expect(await gridText(offline, 2029)).toBe("甲");
    await expect(offline.day(2030, 1, 1)).rejects.toThrow("Failed to fetch");
  });

  it("a string table that no longer decodes is dropped, so a retry after a failed opening can succeed", async () => {
    const files = samplePackFiles("f1", "甲");
    const service = installFakePackService({ ...files, "tw/strings.json.gz": 503 });
    const first = run();
    await first.openDataPack("zh-Hant", "taiwan").catch(() => undefined);
    await writeCachedFile(await first.db, "tw/strings.json.gz", gz({ not: "a list" }));

    const restarted = run(first.factory);
    await expect(restarted.openDataPack("zh-Hant", "taiwan")).rejects.toThrow("tw/strings.json.gz → 503");
    expect(await readCachedFile(await restarted.db, "tw/strings.json.gz")).toBeNull();
    service.files.set("tw/strings.json.gz", files["tw/strings.json.gz"]!);
    expect(await gridText(await restarted.openDataPack("zh-Hant", "taiwan"), 2025)).toBe("甲");
  });

  it("shares a failed year's failure for 30 s, then tries again; a retry press tries at once", async () => {
    const files = samplePackFiles("f1", "甲");
    const service = installFakePackService({ ...files, "tw/years/2026.json.gz": 500, "tw/years/2027.json.gz": 500 });
    const pack = await run().openDataPack("zh-Hant", "taiwan");
    await expect(pack.day(2026, 1, 1)).rejects.toThrow("tw/years/2026.json.gz → 500");
    await expect(pack.day(2027, 1, 1)).rejects.toThrow("tw/years/2027.json.gz → 500");
    service.files.set("tw/years/2026.json.gz", files["tw/years/2026.json.gz"]!);
    service.files.set("tw/years/2027.json.gz", files["tw/years/2027.json.gz"]!);

    await expect(pack.day(2027, 1, 1)).rejects.toThrow("→ 500");
    vi.spyOn(Date, "now").mockReturnValue(Date.now() + 30_000);
    expect(await gridText(pack, 2027)).toBe("甲");
    vi.restoreAllMocks();

    await expect(pack.day(2026, 1, 1)).rejects.toThrow("→ 500");
    pack.retryFailedYears();
    expect(await gridText(pack, 2026)).toBe("甲");
  });

  it("after a new fingerprint, opens afresh and never decodes new year files with the old string table", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const { openDataPack, openedDataPack, loadLunarTable, loadedLunarTable } = run();
    service.files.set("lunar-china.json.gz", gz([[2025, 1, 0, "2025-01-29", 30]]));
    const old = await openDataPack("zh-Hant", "taiwan");
    const oldTable = await loadLunarTable("taiwan");
    expect(await gridText(old, 2025)).toBe("甲");

    // The service publishes new packs; another language's opening sees them first.
    for (const [path, bytes] of Object.entries(samplePackFiles("f2", "乙"))) service.files.set(path, bytes);
    service.files.set("lunar-china.json.gz", gz([[2025, 1, 0, "2025-01-29", 29]]));
    const other = await openDataPack("zh-HK", "hongKong");
    expect(await gridText(other, 2027)).toBe("乙");
    // What belongs to the old packs is no longer answered without waiting.
    expect(openedDataPack("zh-Hant", "taiwan")).toBeUndefined();
    expect(loadedLunarTable("taiwan")).toBeUndefined();

    await expect(old.day(2028, 1, 1)).rejects.toThrow(/packs changed/);
    expect(await gridText(old, 2025)).toBe("甲"); // loaded before the change: still consistent

    const fresh = await openDataPack("zh-Hant", "taiwan");
    expect(fresh).not.toBe(old);
    expect(await gridText(fresh, 2028)).toBe("乙");
    expect(await openDataPack("zh-Hant", "taiwan")).toBe(fresh);

    const newTable = await loadLunarTable("taiwan");
    expect(loadedLunarTable("mainland")).toBe(newTable);
    expect(newTable).not.toBe(oldTable);
    expect(newTable.monthLength(2025, 1, false)).toBe(29);
  });

  it("keeps the opening that brought the new fingerprint", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const first = run();
    await first.openDataPack("zh-Hant", "taiwan");
    for (const [path, bytes] of Object.entries(samplePackFiles("f2", "乙"))) service.files.set(path, bytes);
    const restarted = run(first.factory);
    const pack = await restarted.openDataPack("zh-Hant", "taiwan");
    expect(await gridText(pack, 2025)).toBe("乙");
    expect(await restarted.openDataPack("zh-Hant", "taiwan")).toBe(pack);
    expect(service.count("index.json")).toBe(2);
  });
});
