import { gzipSync } from "node:zlib";
import type { CompactDayRecord, CompactItem } from "./compactDayRecord";
import { DataPack, readOnlyPackFileSource, type PackFileSource } from "./dataPack";
import { gunzipJson } from "./gunzipJson";

const STRINGS = [
  "iso header", "us header", "plain header", // 0–2
  "2025年1月29日", "乙巳年正月初一", "立春 10:10", "立春", // 3–6
  "大吉", "good", "冲蛇", "嫁娶", "wedding", "祈福", // 7–12
  "子", "丑", "note", "disclaimer", "初一", "春节", // 13–18
  "src", "activity", // 19–20
];
const END = STRINGS.length; // one past the table: an index that names no text

const item = (text: number, termKey: number | null = null, flags?: number): CompactItem =>
  flags === undefined ? [text, null, [], termKey, 20] : [text, null, [], termKey, 20, flags];

const RECORD: CompactDayRecord = {
  h: [0, 1, 2],
  as: [item(3), item(4), item(5)],
  mc: 0,
  ta: [2, 6],
  g: item(7),
  gt: 8,
  c: item(9),
  y: [item(10, 10, 1), item(12, -1, 3)],
  j: [[11, 19, [19, END], 10, 20]],
  hr: [[13, 0], [14, 1], [13, 2]],
  ln: [15, END],
  dc: 16,
  lt: END,
  gc: [17, -1, 6, 18, -1, 18, 17, 17],
  gk: 4,
};

// A 2025 file whose keys are not in date order; terms come from 02-03 and 12-21 only.
const YEAR_2025 = {
  "12-21": { ...RECORD, gc: [17, 17, 6, 17, 17, 17, 17, 17], gk: 4 },
  "01-29": RECORD,
  "02-03": { ...RECORD, gc: [17, 17, 5, 17, 17, 17, 17, 17], gk: 4 | 1 },
  "03-20": { ...RECORD, gc: [17, 17, -1, 17, 17, 17, 17, 17], gk: 4 }, // bit set, no label
  "06-21": { ...RECORD, gc: [17, 17, 6, 17, 17, 17, 17, 17], gk: 1 }, // label, bit clear
  "04-01": { ...RECORD, h: [0, 1] }, // a required field of the wrong shape
};

const INDEX = {
  fingerprint: "f1",
  regions: { "zh-Hant/taiwan": "tw", "en/overseas": "gone" },
  packs: { tw: { first: 2024, last: 2026 } },
};

const arrayBuffer = (bytes: Uint8Array) =>
  bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
const utf8 = (text: string) => arrayBuffer(new TextEncoder().encode(text));
const gzText = (text: string) => arrayBuffer(gzipSync(text));
const gz = (value: unknown) => gzText(JSON.stringify(value));
const INDEX_FILE = utf8(JSON.stringify(INDEX));

/** An in-memory pack folder that counts the reads of each path. */
function packFolder(files: Record<string, ArrayBuffer>) {
  const reads = new Map<string, number>();
  const source: PackFileSource = readOnlyPackFileSource(async (path) => {
    reads.set(path, (reads.get(path) ?? 0) + 1);
    const file = files[path];
    if (!file) throw new Error(`404 ${path}`);
    return file;
  });
  return { source, reads: (path: string) => reads.get(path) ?? 0 };
}

function fixture() {
  return packFolder({
    "index.json": INDEX_FILE,
    "tw/strings.json.gz": gz(STRINGS),
    "tw/years/2025.json.gz": gz(YEAR_2025),
    "tw/years/2024.json.gz": gz({ "01-01": RECORD }),
    "tw/years/2026.json.gz": arrayBuffer(new Uint8Array([0x1f, 0x8b, 1, 2, 3])), // broken gzip
  });
}

describe("DataPack.open", () => {
  it("opens the pack that the index names for the language and region", async () => {
    const pack = await DataPack.open(fixture().source, "zh-Hant", "taiwan");
    expect([pack.name, pack.first, pack.last]).toEqual(["tw", 2024, 2026]);
    expect(pack.strings).toEqual(STRINGS);
    expect([2023, 2024, 2026, 2027].map((year) => pack.covers(year))).toEqual([false, true, true, false]);
  });

  it("loads the years asked for at opening beside the string table, each once, and only those it covers", async () => {
    const { source, reads } = fixture();
    const asked: string[] = [];
    let releaseStrings = () => {};
    const held = new Promise<void>((resolve) => (releaseStrings = resolve));
    const slowTable: PackFileSource = {
      get: source.get,
      async getDecoded(path, decode) {
        asked.push(path);
        if (path.endsWith("strings.json.gz")) await held;
        return source.getDecoded(path, decode);
      },
    };
    const opening = DataPack.open(slowTable, "zh-Hant", "taiwan", [2024, 2025, 2027]);
    await vi.waitFor(() => expect(asked).toEqual(["tw/years/2024.json.gz", "tw/years/2025.json.gz", "tw/strings.json.gz"]));
    releaseStrings();
    const pack = await opening;
    await pack.year(2025);
    expect(pack.loadedDay(2025, 1, 29)).toEqual(await pack.day(2025, 1, 29));
    expect(reads("tw/years/2025.json.gz")).toBe(1);
  });

  it("opens when a year asked for at opening fails: the failure is that year's, shared until the retry wait", async () => {
    const { source, reads } = fixture();
    const pack = await DataPack.open(source, "zh-Hant", "taiwan", [2026]);
    await expect(pack.year(2026)).rejects.toThrow(/^pack tw, 2026: /);
    expect(pack.loadedDay(2026, 1, 1)).toBeUndefined();
    expect(reads("tw/years/2026.json.gz")).toBe(1);
  });

  it("fails with the missing pair named when the index has no pack for it", async () => {
    await expect(DataPack.open(fixture().source, "en", "korea")).rejects.toThrow(/^数据包里没有 en\/korea$/);
  });

  it.each([
    ["the index names a pack that it does not list", { "index.json": INDEX_FILE }, "en", "overseas"],
    ["the index is not JSON", { "index.json": utf8("<html>") }, "zh-Hant", "taiwan"],
    ["the string table cannot be read", { "index.json": INDEX_FILE }, "zh-Hant", "taiwan"],
    ["the string table is not a list of texts", { "index.json": INDEX_FILE, "tw/strings.json.gz": gz({ 0: "a" }) }, "zh-Hant", "taiwan"],
  ] as const)("fails when %s", async (_, files, language, region) => {
    await expect(DataPack.open(packFolder(files).source, language, region)).rejects.toThrow();
  });
});

describe("DataPack.day", () => {
  it("decodes every field of a record", async () => {
    const pack = await DataPack.open(fixture().source, "zh-Hant", "taiwan");
    const plain = (text: string) => ({
      text, provenance: null, sources: [], termKey: null, kind: "activity",
      editorialTranslation: false, uncertainTranslation: false,
    });
    expect(await pack.day(2025, 1, 29)).toEqual({
      headers: { iso: "iso header", us: "us header", hidden: "plain header" },
      astronomical: [plain("2025年1月29日"), plain("乙巳年正月初一"), plain("立春 10:10")],
      monthCommandIndex: 0,
      termWithoutMoment: { index: 2, text: "立春" },
      grade: plain("大吉"),
      tier: "good",
      rawGrade: null,
      clash: plain("冲蛇"),
      officer: null,
      yi: [
        { ...plain("嫁娶"), termKey: "嫁娶", editorialTranslation: true },
        // termKey −1 is none; flags 3 set both translation flags.
        { ...plain("祈福"), editorialTranslation: true, uncertainTranslation: true },
      ],
      // An index one past the table reads as the empty text, in a list too.
      ji: [{ ...plain("wedding"), provenance: "src", sources: ["src", ""], termKey: "嫁娶" }],
      // Only flag 1 is auspicious.
      hours: [
        { branch: "子", auspicious: false },
        { branch: "丑", auspicious: true },
        { branch: "子", auspicious: false },
      ],
      hourItems: [],
      advanced: [],
      spirits: [],
      // An optional text one past the table is the empty text, not none.
      localTitle: "",
      localNotes: ["note", ""],
      verificationNote: "",
      disclaimer: "disclaimer",
      provenanceFooter: null,
      grid: ["初一", null, "立春", "春节", null, "春节", "初一", "初一"],
      gridIsTerm: 4,
      gridBadge: null,
    });
  });

  it("gives null for a date without a record and for a year outside the pack, loading nothing for the latter", async () => {
    const folder = fixture();
    const pack = await DataPack.open(folder.source, "zh-Hant", "taiwan");
    expect(await pack.day(2025, 1, 30)).toBeNull();
    expect(await pack.day(2027, 1, 1)).toBeNull();
    expect(folder.reads("tw/years/2027.json.gz")).toBe(0);
  });

  it.each([
    ["h", { h: [0, 1] }],
    ["g", { g: undefined }],
    ["c", { c: "x" }],
    ["hr", { hr: undefined }],
    ["gc", { gc: undefined }],
    ["an item's sources", { g: [7, null, null, null, 20] }],
    ["the record itself", null],
  ])("fails to decode a record whose %s is missing or malformed", async (_, change) => {
    const pack = await DataPack.open(fixture().source, "zh-Hant", "taiwan");
    expect(() => pack.decode(change === null ? null : { ...RECORD, ...change })).toThrow();
  });

  it("fails the request of a day whose record does not decode", async () => {
    const pack = await DataPack.open(fixture().source, "zh-Hant", "taiwan");
    await expect(pack.day(2025, 4, 1)).rejects.toThrow(/malformed h/);
  });

  it("loads a year file once for concurrent requests and keeps a failed one failed", async () => {
    const folder = fixture();
    const pack = await DataPack.open(folder.source, "zh-Hant", "taiwan");
    await Promise.all([pack.day(2025, 1, 29), pack.day(2025, 2, 3), pack.terms(2025)]);
    expect(folder.reads("tw/years/2025.json.gz")).toBe(1);

    await expect(pack.day(2026, 1, 1)).rejects.toThrow();
    await expect(pack.terms(2026)).rejects.toThrow();
    await expect(pack.day(2026, 5, 5)).rejects.toThrow();
    expect(folder.reads("tw/years/2026.json.gz")).toBe(1);
    expect(await pack.day(2024, 1, 1)).not.toBeNull();
  });
});

describe("DataPack.loadedDay", () => {
  it("answers as `day` does once the year has loaded, and nothing before or after a failed load", async () => {
    const pack = await DataPack.open(fixture().source, "zh-Hant", "taiwan");
    expect(pack.loadedDay(2025, 1, 29)).toBeUndefined();
    expect(pack.loadedDay(2027, 1, 1)).toBeNull(); // outside the pack: known at once
    await pack.day(2025, 1, 29);
    expect(pack.loadedDay(2025, 1, 29)).toEqual(await pack.day(2025, 1, 29));
    expect(pack.loadedDay(2025, 1, 29)).toBe(pack.loadedDay(2025, 1, 29)); // decoded once
    expect(pack.loadedDay(2025, 1, 30)).toBeNull();
    await expect(pack.day(2026, 1, 1)).rejects.toThrow();
    expect(pack.loadedDay(2026, 1, 1)).toBeUndefined();
  });
});

describe("DataPack.terms", () => {
  it("lists the days whose solar-term bit and label are both set, in date order", async () => {
    const pack = await DataPack.open(fixture().source, "zh-Hant", "taiwan");
    expect(await pack.terms(2025)).toEqual([
      { date: "2025-01-29", name: "立春" },
      { date: "2025-02-03", name: "立春 10:10" },
      { date: "2025-04-01", name: "立春" },
      { date: "2025-12-21", name: "立春" },
    ]);
  });

  it("is empty for a year outside the pack, loading nothing", async () => {
    const folder = fixture();
    const pack = await DataPack.open(folder.source, "zh-Hant", "taiwan");
    expect(await pack.terms(2030)).toEqual([]);
    expect(folder.reads("tw/years/2030.json.gz")).toBe(0);
  });
});

describe("gunzipJson", () => {
  it("reads gzip-compressed UTF-8 JSON", async () => {
    expect(await gunzipJson(gz({ 名: ["潮井", 1] }))).toEqual({ 名: ["潮井", 1] });
  });

  it.each([
    ["bytes that are not gzip", utf8("{}")],
    ["compressed text that is not JSON", gzText("{oops")],
  ])("rejects %s", async (_, bytes) => {
    await expect(gunzipJson(bytes)).rejects.toThrow();
  });
});
