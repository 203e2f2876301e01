import { createRecordStore, recordFingerprint, unreadableKey, type StoredRecord } from "./recordStore";

const KEY = "tidewell.test.v1";

interface Note extends StoredRecord {
  readonly id: string;
  readonly title: string;
  readonly done?: boolean;
  readonly _mtime?: number;
}

function storeWith(stored: unknown) {
  localStorage.clear();
  if (stored !== undefined) localStorage.setItem(KEY, typeof stored === "string" ? stored : JSON.stringify(stored));
  return createRecordStore<Note>(KEY);
}

const storedText = () => localStorage.getItem(KEY);

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe("set stamps _mtime on changed records only", () => {
  const A = { id: "A", title: "one", _mtime: 100 };
  const B = { id: "B", title: "two", _mtime: 200 };

  it.each<[string, Note[], Note[]]>([
    ["an unchanged list stamps nothing", [A, B], [A, B]],
    ["a changed title stamps that record alone", [A, { ...B, title: "2" }], [A, { id: "B", title: "2", _mtime: 999 }]],
    ["a new record is stamped, its _mtime added last", [A, B, { id: "C", title: "c" }], [A, B, { id: "C", title: "c", _mtime: 999 }]],
    ["an unchanged record without _mtime is stamped", [{ id: "A", title: "one" }, B], [{ id: "A", title: "one", _mtime: 999 }, B]],
    ["a record with its fields reordered counts as changed", [{ title: "one", id: "A", _mtime: 100 }, B], [{ title: "one", id: "A", _mtime: 999 }, B]],
    ["an unchanged record keeps the _mtime it brings", [{ ...A, _mtime: 50 }], [{ ...A, _mtime: 50 }]],
    ["after a deletion each record is compared with its own earlier version", [{ ...B }], [B]],
    ["a record moved into another's place is compared with its own", [{ ...B, title: "2" }, A], [{ id: "B", title: "2", _mtime: 999 }, A]],
  ])("%s", (_, next, expected) => {
    const store = storeWith([A, B]);
    expect(store.set(next, 999)).toBe(true);
    expect(store.get()).toEqual(expected);
    // Field order is part of the stored text, _mtime keeping its place.
    expect(storedText()).toBe(JSON.stringify(expected));
  });

  it("writes the same text back for an unchanged list", () => {
    const text = JSON.stringify([A, B]);
    const store = storeWith(text);
    store.set(store.get(), 999);
    expect(storedText()).toBe(text);
  });

  it("prepares the stored texts ahead only while there is time, and writes the same text after", () => {
    const store = storeWith([A, B]);
    expect(store.prepareWrite(() => false)).toBe(false);
    expect(store.prepareWrite(() => true)).toBe(true);
    const next = [{ ...A, title: "1" }, B, { id: "C", title: "c" }];
    store.set(next, 999);
    expect(storedText()).toBe(JSON.stringify(store.get()));
    // The write made the texts of the records it wrote.
    expect(store.prepareWrite(() => false)).toBe(true);
  });

  it.each<[string, (list: readonly Note[]) => Note[], boolean]>([
    ["records added, the text prepared", (list) => [...list, { id: "C", title: "c" }], true],
    ["records added, the text written", (list) => [...list, { id: "C", title: "c" }, { id: "D", title: "d" }], false],
    ["a record changed in place", (list) => [list[0]!, { ...list[1]!, title: "2" }], false],
    ["a record deleted, then one added", (list) => [list[1]!, { id: "C", title: "c" }], false],
    ["nothing changed", (list) => [...list], true],
  ])("writes each following list whole and exact: %s", (_, change, prepared) => {
    const store = storeWith([A, B]);
    if (prepared) store.prepareWrite(() => true);
    else store.set(store.get(), 1);
    for (let i = 0; i < 3; i++) {
      store.set(change(store.get()), 999 + i);
      expect(storedText()).toBe(JSON.stringify(store.get()));
    }
  });

  it("adds to the last text written, not to one a failed write was to make", () => {
    const store = storeWith([A]);
    store.set([A, B], 1);
    const setItem = vi.spyOn(Storage.prototype, "setItem").mockImplementationOnce(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(store.set([A, B, { id: "C", title: "c" }], 2)).toBe(false);
    setItem.mockRestore();
    expect(store.set([A, B, { id: "D", title: "d" }], 3)).toBe(true);
    expect(JSON.parse(storedText()!).map((note: Note) => note.id)).toEqual(["A", "B", "D"]);
  });

  it("fingerprints ignore _mtime but not field order", () => {
    expect(recordFingerprint({ id: "A", _mtime: 1 })).toBe(recordFingerprint({ id: "A", _mtime: 2 }));
    expect(recordFingerprint({ id: "A", title: "x" } as Note)).not.toBe(recordFingerprint({ title: "x", id: "A" } as Note));
  });
});

describe("set and its listeners", () => {
  it("makes the list current before calling each listener once per successful set", () => {
    const store = storeWith([]);
    const seen: number[] = [];
    store.subscribe(() => seen.push(store.get().length));
    store.set([{ id: "A", title: "a" }], 1);
    store.set([], 2);
    expect(seen).toEqual([1, 0]);
  });

  it("answers false and changes nothing when the write fails", () => {
    const store = storeWith([{ id: "A", title: "a", _mtime: 1 }]);
    const listener = vi.fn();
    store.subscribe(listener);
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(store.set([], 2)).toBe(false);
    expect(store.get()).toEqual([{ id: "A", title: "a", _mtime: 1 }]);
    expect(listener).not.toHaveBeenCalled();
  });

  it("does not hide a listener's own error as a failed write", () => {
    const store = storeWith([]);
    store.subscribe(() => {
      throw new Error("listener bug");
    });
    expect(() => store.set([{ id: "A", title: "a" }], 1)).toThrow("listener bug");
  });
});

describe("loading", () => {
  it("reads storage at the store's first use, not when it is made, and only once", () => {
    localStorage.clear();
    const read = vi.spyOn(Storage.prototype, "getItem");
    const store = createRecordStore<Note>(KEY);
    expect(read).not.toHaveBeenCalled();
    localStorage.setItem(KEY, JSON.stringify([{ id: "A", title: "a", _mtime: 1 }]));
    expect(store.get()).toEqual([{ id: "A", title: "a", _mtime: 1 }]);
    store.get();
    expect(read).toHaveBeenCalledTimes(1);
  });

  // Part readable: record A, and a number that is no record.
  const PART_READABLE = '[{"id":"A","title":"a","_mtime":1},7]';
  const A = { id: "A", title: "a", _mtime: 1 };

  it("compares a save that is the first use with the stored list, and copies the unreadable text aside first", () => {
    const store = storeWith(PART_READABLE);
    expect(store.set([{ ...A }, { id: "C", title: "c" }], 10)).toBe(true);
    expect(store.get()).toEqual([A, { id: "C", title: "c", _mtime: 10 }]);
    expect(localStorage.getItem(unreadableKey(KEY))).toBe(PART_READABLE);
    expect(store.degraded).toBe(true);
  });

  it.each<[string, (store: ReturnType<typeof createRecordStore<Note>>) => unknown]>([
    ["a subscription", (store) => store.subscribe(() => {})],
    ["asking whether it is degraded", (store) => store.degraded],
  ])("%s as the first use reads the stored list", (_, firstUse) => {
    const store = storeWith(PART_READABLE);
    firstUse(store);
    expect(store.degraded).toBe(true);
    expect(store.get()).toEqual([A]);
  });

  it("upper-cases stored ids and keeps every other field in place", () => {
    const store = storeWith([{ title: "x", id: "ab-c1", done: true, _mtime: 5 }]);
    expect(JSON.stringify(store.get())).toBe('[{"title":"x","id":"AB-C1","done":true,"_mtime":5}]');
    expect(store.degraded).toBe(false);
  });

  it("keeps one record per id after upper-casing: the later _mtime, else the later position", () => {
    const store = storeWith([
      { id: "a", title: "newer", _mtime: 9 },
      { id: "A", title: "older", _mtime: 3 },
      { id: "b", title: "first" },
      { id: "B", title: "second" },
    ]);
    expect(store.get().map((r) => r.title)).toEqual(["newer", "second"]);
    expect(store.degraded).toBe(false);
  });

  it("puts the record kept of a coinciding id where it stood, after the records before it", () => {
    const store = storeWith([
      { id: "a", title: "older", _mtime: 3 },
      { id: "B", title: "b" },
      { id: "A", title: "newer", _mtime: 9 },
      { id: "C", title: "c" },
    ]);
    expect(store.get().map((r) => r.title)).toEqual(["b", "newer", "c"]);
  });

  it.each([
    ["nothing stored", undefined],
    ["an empty text", ""],
  ])("%s gives an empty list, not degraded", (_, stored) => {
    const store = storeWith(stored);
    expect(store.get()).toEqual([]);
    expect(store.degraded).toBe(false);
  });

  it.each<[string, unknown, Note[]]>([
    ["text that is not JSON", "[{oops", []],
    ["an object instead of a list", { id: "A", title: "a" }, []],
    ["a list holding a number among good records", [{ id: "A", title: "a" }, 7, { id: "B", title: "b" }], [{ id: "A", title: "a" }, { id: "B", title: "b" }]],
    ["records without a text id, a null and a list", [{ title: "no id" }, { id: 4 }, null, [], { id: "C", title: "c" }], [{ id: "C", title: "c" }]],
    ["a number before two records of one id", [7, { id: "c", title: "x", _mtime: 1 }, { id: "C", title: "c", _mtime: 2 }], [{ id: "C", title: "c", _mtime: 2 }]],
  ])("%s keeps every readable record and marks the store degraded", (_, stored, readable) => {
    const store = storeWith(stored);
    expect(store.get()).toEqual(readable);
    expect(store.degraded).toBe(true);
  });

  it("counts storage that cannot be read as degraded", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    const store = createRecordStore<Note>(KEY);
    expect(store.get()).toEqual([]);
    expect(store.degraded).toBe(true);
  });

  it("copies unreadable stored text aside before the first write replaces it", () => {
    const original = '[{"id":"A","title":"a"},{broken';
    const store = storeWith(original);
    expect(localStorage.getItem(unreadableKey(KEY))).toBeNull();

    expect(store.set([{ id: "B", title: "b" }], 1)).toBe(true);
    expect(localStorage.getItem(unreadableKey(KEY))).toBe(original);
    expect(storedText()).toBe('[{"id":"B","title":"b","_mtime":1}]');

    // Later writes leave the copy alone; the store stays degraded for the run.
    store.set([], 2);
    expect(localStorage.getItem(unreadableKey(KEY))).toBe(original);
    expect(store.degraded).toBe(true);
  });

  it("answers false and overwrites nothing when the copy cannot be made", () => {
    const original = "not json";
    const store = storeWith(original);
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(store.set([{ id: "B", title: "b" }], 1)).toBe(false);
    vi.restoreAllMocks();
    expect(storedText()).toBe(original);
    expect(store.set([{ id: "B", title: "b" }], 1)).toBe(true);
    expect(localStorage.getItem(unreadableKey(KEY))).toBe(original);
  });
});
