import { createDataPackSource } from "./dataPackSource";
import { createLunarTableLoader, lunarTableFor } from "./loadLunarTable";
import { gz, installFakePackService } from "./testSupport/fakePackService";
import { LUNAR_CHINA_2019_2026 } from "./testSupport/lunarChina2019to2026";

afterEach(() => vi.unstubAllGlobals());

describe("lunarTableFor", () => {
  it("reads the japan and korea tables for those regions and china for every other", () => {
    const regions = ["taiwan", "hongKong", "macau", "mainland", "singapore", "malaysia", "japan", "korea", "overseas"] as const;
    expect(regions.map(lunarTableFor)).toEqual(["china", "china", "china", "china", "china", "china", "japan", "korea", "china"]);
  });
});

describe("loadLunarTable", () => {
  const loader = () => createLunarTableLoader(createDataPackSource(Promise.resolve(null)));

  it("loads each table once, shared by concurrent requests and by regions of the same tradition", async () => {
    const service = installFakePackService({ "lunar-china.json.gz": gz(LUNAR_CHINA_2019_2026), "lunar-korea.json.gz": gz([]) });
    const { loadLunarTable, loadedLunarTable } = loader();
    const loading = Promise.all([loadLunarTable("taiwan"), loadLunarTable("mainland")]);
    expect(loadedLunarTable("taiwan")).toBeUndefined();
    const [a, b] = await loading;
    expect(loadedLunarTable("singapore")).toBe(a);
    expect(await loadLunarTable("overseas")).toBe(a);
    expect(b).toBe(a);
    expect(a.gregorian(2025, 1, false, 1)).toBe("2025-01-29");
    expect((await loadLunarTable("korea")).months).toEqual([]);
    expect(service.requests).toEqual(["lunar-china.json.gz", "lunar-korea.json.gz"]);
  });

  it.each([
    ["cannot be fetched", 404],
    ["is no gzip", new TextEncoder().encode("[]").buffer as ArrayBuffer],
    ["holds malformed rows", gz([[2025, 1]])],
  ])("fails when the file %s, and tries again on the next request", async (_, broken) => {
    const service = installFakePackService({ "lunar-japan.json.gz": broken });
    const { loadLunarTable, loadedLunarTable, lunarTables } = loader();
    await expect(loadLunarTable("japan")).rejects.toThrow();
    expect(lunarTables.size).toBe(0);
    expect(loadedLunarTable("japan")).toBeUndefined();
    service.files.set("lunar-japan.json.gz", gz(LUNAR_CHINA_2019_2026));
    expect((await loadLunarTable("japan")).leapMonth(2023)).toBe(2);
    expect(service.count("lunar-japan.json.gz")).toBe(2);
  });
});
