import { IDBFactory } from "fake-indexeddb";
import { openDataPackDb, readCachedFile, writeCachedFile } from "./dataPackCache";
import { createDataPackRuntime } from "./dataPackRuntime";
import { IDLE_FALLBACK_DELAY_MS, prefetchOrder, whenIdle } from "./prefetchPackYears";
import { installFakePackService, utf8 } from "./testSupport/fakePackService";
import { manualIdle } from "./testSupport/manualIdle";
import { samplePackFiles } from "./testSupport/samplePack";

const yearRequests = (requests: string[]) =>
  requests.filter((path) => path.includes("/years/")).map((path) => Number(path.slice(-12, -8)));

function run(db = openDataPackDb(new IDBFactory())) {
  const idle = manualIdle();
  return { ...createDataPackRuntime({ db, schedule: idle.schedule, currentYear: () => 2025 }), idle, db };
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("prefetchOrder", () => {
  it("puts the current year first, then alternates outwards, the earlier year first", () => {
    expect(prefetchOrder(2020, 2030, 2025)).toEqual([2025, 2024, 2026, 2023, 2027, 2022, 2028, 2021, 2029, 2020, 2030]);
    expect(prefetchOrder(2020, 2023, 2030)).toEqual([2023, 2022, 2021, 2020]);
    expect(prefetchOrder(2020, 2020, 1990)).toEqual([2020]);
  });
});

describe("prefetchPackYears", () => {
  it("after an opening, fetches one uncached year file per idle period, nearest first", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const { openDataPack, idle, db } = run();
    await writeCachedFile(await db, "tw/years/2024.json.gz", utf8("cached"));
    await openDataPack("zh-Hant", "taiwan");

    expect(yearRequests(service.requests)).toEqual([]);
    await idle.runOne();
    await idle.runOne();
    expect(yearRequests(service.requests)).toEqual([2025]); // 2024 is cached: skipped without a request
    await idle.runAll();
    expect(yearRequests(service.requests)).toEqual([2025, 2026, 2023, 2027, 2022, 2028, 2021, 2029, 2020, 2030]);
  });

  it("fills the cache only: the pack loads its years later, from the cache", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const { openDataPack, idle } = run();
    const pack = await openDataPack("zh-Hant", "taiwan");
    await idle.runAll();
    expect(pack.years.size).toBe(0);
    await pack.day(2030, 1, 1);
    expect(service.count("tw/years/2030.json.gz")).toBe(1);
  });

  it("runs once per pack, even for two language and region pairs that share it", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const { openDataPack, idle, prefetchedPacks } = run();
    await openDataPack("zh-Hant", "taiwan");
    await openDataPack("zh-HK", "hongKong");
    await idle.runAll();
    expect(yearRequests(service.requests)).toHaveLength(11);
    expect([...prefetchedPacks.keys()]).toEqual(["tw"]);
  });

  it("stops at the first failed download and starts again when another pair opens the pack", async () => {
    const files = samplePackFiles("f1", "甲");
    const service = installFakePackService({ ...files, "tw/years/2023.json.gz": 500 });
    const { openDataPack, idle, prefetchedPacks } = run();
    await openDataPack("zh-Hant", "taiwan");
    await idle.runAll();
    expect(yearRequests(service.requests)).toEqual([2025, 2024, 2026, 2023]);
    expect(prefetchedPacks.has("tw")).toBe(false);

    service.files.set("tw/years/2023.json.gz", files["tw/years/2023.json.gz"]!);
    service.requests.length = 0;
    await openDataPack("zh-Hant", "taiwan"); // already open: no new prefetch
    await idle.runAll();
    expect(service.requests).toEqual([]);
    await openDataPack("zh-HK", "hongKong");
    await idle.runAll();
    expect(yearRequests(service.requests)).toEqual([2023, 2027, 2022, 2028, 2021, 2029, 2020, 2030]);
  });

  it("keeps no cut-off year file: it counts as a failed download", async () => {
    const files = samplePackFiles("f1", "甲");
    const whole = new Uint8Array(files["tw/years/2024.json.gz"]!);
    const service = installFakePackService({ ...files, "tw/years/2024.json.gz": whole.slice(0, -9).buffer });
    const { openDataPack, idle, prefetchedPacks, db } = run();
    await openDataPack("zh-Hant", "taiwan");
    await idle.runAll();
    expect(yearRequests(service.requests)).toEqual([2025, 2024]);
    expect(await readCachedFile(await db, "tw/years/2024.json.gz")).toBeNull();
    expect(await readCachedFile(await db, "tw/years/2025.json.gz")).not.toBeNull();
    expect(prefetchedPacks.has("tw")).toBe(false);
  });

  it("does nothing without a database, since nothing it fetched could be kept", async () => {
    const service = installFakePackService(samplePackFiles("f1", "甲"));
    const { openDataPack, idle } = run(Promise.resolve(null));
    await openDataPack("zh-Hant", "taiwan");
    await idle.runAll();
    expect(yearRequests(service.requests)).toEqual([]);
  });
});

describe("whenIdle", () => {
  it("waits 200 ms where the web view has no idle callback", () => {
    vi.useFakeTimers();
    vi.stubGlobal("requestIdleCallback", undefined);
    const step = vi.fn();
    whenIdle(step);
    vi.advanceTimersByTime(IDLE_FALLBACK_DELAY_MS - 1);
    expect(step).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(step).toHaveBeenCalledOnce();
  });

  it("uses the idle callback, without a time-out, where there is one", () => {
    const requestIdleCallback = vi.fn((callback: () => void) => callback());
    vi.stubGlobal("requestIdleCallback", requestIdleCallback);
    const step = vi.fn();
    whenIdle(step);
    expect(step).toHaveBeenCalledOnce();
    expect(requestIdleCallback.mock.calls[0]).toHaveLength(1);
  });
});
