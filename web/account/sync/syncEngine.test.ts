import { IDBFactory, IDBObjectStore } from "fake-indexeddb";
import { createRecordStore } from "../../schedule/recordStore";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import { createSyncEngine, NOT_APPLIED, NOT_SENT, SAVE_FAILED, SHADOW_UNAVAILABLE, type SyncDependencies } from "./syncEngine";
import { syncState, updateSyncState } from "./syncState";
import { eventToSyncFields, type FieldEntry, type StampedFields, type SyncItem, type SyncShadow } from "./syncRecords";
import { createSyncBaselineStore } from "./syncBaseline";
import { SYNC_SHADOW_KEY } from "./syncStorage";
import { ENGINE_STORAGE_QUOTA, quotaStorage } from "../../shared/testSupport/quotaStorage";
import { sampleEvent, sampleRule } from "../../schedule/testSupport/sampleRecords";
import { createSyncShadowStore, SYNC_DB_NAME, type SyncShadowStore } from "./syncShadowDatabase";

const EMPTY = { records: new Map(), counter: 0, checkpoints: new Map() };

/**
 * A small stand-in for the service's sync contract: per-field last writer
 * wins, a sequence per change, and per device the highest cursor answered it
 * (a pull from above it says "resync").
 */
function fakeService(pageSize = 500) {
  const records = new Map<string, { kind: string; id: string; fields: StampedFields; seq: number }>();
  const checkpoints = new Map<string, number>();
  let counter = 0;
  let resyncs = 0;
  const requests: { path: string; items?: SyncItem[] }[] = [];
  const out = (r: { kind: string; id: string; fields: StampedFields; seq: number }) =>
    ({ kind: r.kind, id: r.id, fields: r.fields, seq: r.seq, deleted: r.fields._deleted?.v === true });
  const hooks = { refuse: (_item: SyncItem) => false, fail: (_path: string) => false as false | Error };
  return {
    records, requests, hooks,
    /** How many pull answers said "resync". */
    resyncs: () => resyncs,
    /** A copy of what it holds now, to be put back later (a restore from an older copy). */
    snapshot: () => ({ records: new Map([...records].map(([key, r]) => [key, { ...r }])), counter, checkpoints: new Map(checkpoints) }),
    /** Holds exactly the snapshot again; a restart of a service without storage restores an empty one. */
    restore(copy: { records: Map<string, { kind: string; id: string; fields: StampedFields; seq: number }>; counter: number; checkpoints: Map<string, number> }) {
      records.clear();
      for (const [key, r] of copy.records) records.set(key, { ...r });
      counter = copy.counter;
      checkpoints.clear();
      for (const [device, cursor] of copy.checkpoints) checkpoints.set(device, cursor);
    },
    push(item: SyncItem) {
      const key = `${item.kind}:${item.id}`;
      const stored = records.get(key) ?? { kind: item.kind, id: item.id, fields: {}, seq: 0 };
      let changed = !records.has(key);
      for (const [name, entry] of Object.entries(item.fields)) {
        const old = stored.fields[name];
        if (!old || entry.t > old.t) {
          if (!old || old.v !== entry.v) changed = true;
          stored.fields = { ...stored.fields, [name]: entry };
        }
      }
      if (changed) stored.seq = ++counter;
      records.set(key, stored);
      return out(stored);
    },
    async request(path: string, options: { body?: unknown }, device = "device") {
      const items = (options.body as { items?: SyncItem[] } | undefined)?.items;
      requests.push({ path, items });
      const failure = hooks.fail(path);
      if (failure) throw failure;
      if (path === "/sync") {
        if (items!.some((item) => hooks.refuse(item))) throw Object.assign(new Error("refused"), { detail: "invalid_request" });
        return { items: items!.map((item) => this.push(item)) };
      }
      const since = Number(path.split("=")[1]);
      const newer = [...records.values()].filter((r) => r.seq > since).sort((a, b) => a.seq - b.seq);
      const page = newer.slice(0, pageSize);
      const more = newer.length > pageSize;
      const cursor = more ? page.at(-1)!.seq : counter;
      const known = checkpoints.get(device) ?? 0;
      const resync = since > known;
      if (resync) resyncs += 1;
      else checkpoints.set(device, Math.max(known, cursor));
      return { items: page.map(out), cursor, more, resync };
    },
  };
}

let n = 0;
/** One device: its stores, its own shadow database (or `shadow`, to share one), and its engine. */
function setup(service = fakeService(), email = "a@example.com", shadow: SyncShadowStore = newShadowStore()) {
  n += 1;
  const events = createRecordStore<ScheduleEvent>(`test.events.${n}`);
  const reminders = createRecordStore<ReminderRule>(`test.reminders.${n}`);
  let clock = 1_000_000;
  const device = `device ${n}`;
  const deps: SyncDependencies = {
    events, reminders, shadow,
    baseline: createSyncBaselineStore(`test.sync.baseline.${n}`),
    account: { signedIn: () => true, current: () => ({ email }), refresh: async () => {} },
    request: (path, options) => service.request(path, options, device),
    failureKeyOf: () => "AccountStrings.failure.other",
    isRefusedItem: (error) => (error as { detail?: string }).detail === "invalid_request",
    isDegraded: () => false,
    deviceZone: "Asia/Taipei",
    now: () => (clock += 1000),
  };
  const engine = createSyncEngine(deps);
  return { events, reminders, deps, engine, service, shadow, run: () => engine.runSync(), stored: () => storedShadow(shadow, email) };
}

async function storedShadow(store: SyncShadowStore, email: string): Promise<SyncShadow> {
  const loaded = await store.load(email);
  if (typeof loaded === "string") throw new Error(`no shadow stored: ${loaded}`);
  return loaded;
}

const newShadowStore = () => {
  const factory = new IDBFactory();
  return createSyncShadowStore(() => factory);
};

const event = (id: string, title = id, extra: Partial<ScheduleEvent> = {}): ScheduleEvent => ({
  id, source: "local", title, start: "2025-03-01", end: "2025-03-01", recurrence: "none", excludedDates: [],
  repeatUntil: null, category: "personal", alarmOffsetMinutes: null, ...extra,
});
const reminder = (id: string): ReminderRule => ({
  id, kind: "birthday", title: id, usesLunarCalendar: false, lunarMonth: null, lunarDay: null, isLeapMonth: false,
  leapFallback: "skipYear", shortMonthFallback: "lastDayOfMonth", gregorianAnchor: "2025-05-01", leadDays: 0,
  triggerTimeMinutes: 540, isEnabled: true,
});
// Stamped after anything the stores stamp during a test.
let later = Date.now() + 60_000_000;
const entry = (v: FieldEntry["v"], t = (later += 1000)): FieldEntry => ({ v, t });

beforeEach(() => {
  localStorage.clear();
  updateSyncState({ enabled: true, syncing: false, error: null, lastDone: null, accountChanged: false });
});

describe("a sync run", () => {
  it("pushes 450 records in slices of 200, 200 and 50 without moving the cursor, then pulls", async () => {
    const { events, engine, service, stored } = setup();
    events.set(Array.from({ length: 450 }, (_, i) => event(`E${String(i).padStart(3, "0")}`)));
    await engine.runSync();
    const posts = service.requests.filter((r) => r.path === "/sync");
    expect(posts.map((r) => r.items!.length)).toEqual([200, 200, 50]);
    expect(posts[0]!.items![0]!.id).toBe("E000");
    expect(service.requests.at(-1)!.path).toBe("/sync?since=0");
    expect(syncState.get()).toMatchObject({ syncing: false, error: null });
    expect((await stored()).cursor).toBe(450);
    // Converged: another run sends nothing.
    service.requests.length = 0;
    await engine.runSync();
    expect(service.requests.map((r) => r.path)).toEqual(["/sync?since=450"]);
  });

  it.each([
    ["an empty page", { items: [], cursor: 0, more: true }],
    ["a page that repeats itself", { items: [{ kind: "event", id: "X", seq: 0, deleted: true, fields: {} }], cursor: 0, more: true }],
  ])("stops pulling at %s", async (_name, page) => {
    const { engine, deps } = setup();
    const paths: string[] = [];
    deps.request = async (path) => (paths.push(path), page);
    await engine.runSync();
    expect(paths).toEqual(["/sync?since=0"]);
  });

  it("always ends, keeping the failure's key", async () => {
    const { engine, deps } = setup();
    deps.request = () => Promise.reject(new Error("hung up"));
    deps.failureKeyOf = () => "AccountStrings.failure.network";
    await engine.runSync();
    expect(syncState.get()).toMatchObject({ syncing: false, error: "AccountStrings.failure.network", lastDone: null });
  });
});

describe("nothing the user did not do", () => {
  it("quarantines a record the device refuses: no deletion or revert goes out, and a clean version lifts it", async () => {
    const { events, engine, service, stored } = setup();
    events.set([event("KEEP", "Mine")]);
    await engine.runSync();
    // Another device writes a version this device cannot take (minute 1440).
    service.push({ kind: "event", id: "KEEP", fields: { startMinutes: entry(1440) } });
    await engine.runSync();
    expect(syncState.get().error).toBe(NOT_APPLIED);
    expect(events.get()[0]!.title).toBe("Mine");
    service.requests.length = 0;
    await engine.runSync();
    expect(service.requests.filter((r) => r.path === "/sync")).toEqual([]);
    expect(service.records.get("event:KEEP")!.fields.startMinutes!.v).toBe(1440);
    // Still held, still said.
    expect(syncState.get().error).toBe(NOT_APPLIED);
    // A field the user changes here afterwards goes out alone; the service's minute stays.
    events.set([{ ...events.get()[0]!, notes: "here" }]);
    await engine.runSync();
    expect(service.records.get("event:KEEP")!.fields).toMatchObject({ notes: { v: "here" }, startMinutes: { v: 1440 }, title: { v: "Mine" } });
    // Fixed elsewhere: it arrives and the hold lifts.
    service.push({ kind: "event", id: "KEEP", fields: { startMinutes: entry(600) } });
    await engine.runSync();
    expect(syncState.get().error).toBeNull();
    expect(events.get()[0]!.startMinutes).toBe(600);
    expect((await stored()).quarantine).toEqual({});
  });

  it("holds deletions while a list could not be read whole", async () => {
    const { events, engine, service, deps } = setup();
    events.set([event("A"), event("B")]);
    await engine.runSync();
    events.set([event("A")]);
    deps.isDegraded = (kind) => kind === "event";
    await engine.runSync();
    expect(service.records.get("event:B")!.fields._deleted).toBeUndefined();
    expect(syncState.get().deletionsHeld).toBe(true);
  });

  it("holds only the deletions of the kind that could not be read", async () => {
    const { events, reminders, engine, service, deps } = setup();
    events.set([event("A")]);
    reminders.set([reminder("R")]);
    await engine.runSync();
    events.set([]);
    reminders.set([]);
    deps.isDegraded = (kind) => kind === "reminder";
    await engine.runSync();
    expect(service.records.get("event:A")!.fields._deleted!.v).toBe(true);
    expect(service.records.get("reminder:R")!.fields._deleted).toBeUndefined();
  });

  it("keeps the last shadow and applies again after a refused store write", async () => {
    const { events, engine, service, shadow } = setup();
    service.push({ kind: "event", id: "NEW", fields: {
      title: entry("From cloud"), isAllDay: entry(true), start: entry("2025-03-02"), startMinutes: entry(540), end: entry("2025-03-02"),
      endMinutes: entry(600), timeZoneID: entry("UTC"), recurrence: entry("none"),
    } });
    const original = Storage.prototype.setItem;
    const spy = vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, key: string, value: string) {
      if (key.startsWith("test.events")) throw new Error("full");
      original.call(this, key, value);
    });
    await engine.runSync();
    spy.mockRestore();
    expect(syncState.get().error).toBe(SAVE_FAILED);
    expect(await shadow.load("a@example.com")).toBe("none");
    expect(events.get()).toEqual([]);
    await engine.runSync();
    expect(events.get().map((e) => e.title)).toEqual(["From cloud"]);
    // Nothing was pushed for the record while it could not be written.
    expect(service.records.get("event:NEW")!.fields._deleted).toBeUndefined();
  });

  it("says so when the shadow itself cannot be stored", async () => {
    const { events, engine } = setup();
    // The database opens and reads, and aborts every write.
    const put = IDBObjectStore.prototype.put;
    vi.spyOn(IDBObjectStore.prototype, "put").mockImplementation(function (this: IDBObjectStore, ...args: Parameters<IDBObjectStore["put"]>) {
      const request = put.apply(this, args);
      this.transaction.abort();
      return request;
    });
    events.set([event("A")]);
    await engine.runSync();
    vi.restoreAllMocks();
    expect(syncState.get().error).toBe(SAVE_FAILED);
  });

  it("keeps an edit made during a request and takes the service's other fields", async () => {
    const { events, engine, service, deps } = setup();
    events.set([event("E", "Title")]);
    await engine.runSync();
    service.push({ kind: "event", id: "E", fields: { notes: entry("from A") } });
    const request = deps.request;
    deps.request = async (path, options) => {
      if (path.startsWith("/sync?")) events.set([{ ...events.get()[0]!, title: "Edited here" }]);
      deps.request = request;
      return request(path, options);
    };
    await engine.runSync();
    expect(events.get()[0]).toMatchObject({ title: "Edited here", notes: "from A" });
    // The edit made during the run went out in the run that followed it.
    await vi.waitFor(() => expect(service.records.get("event:E")!.fields.title!.v).toBe("Edited here"));
  });

  it("sends the others when the service refuses one record for good", async () => {
    const { events, engine, service } = setup();
    service.hooks.refuse = (item) => item.id === "BAD";
    events.set([event("A"), event("BAD"), event("C")]);
    await engine.runSync();
    expect([...service.records.keys()].sort()).toEqual(["event:A", "event:C"]);
    expect(syncState.get().error).toBe(NOT_SENT);
    service.requests.length = 0;
    await engine.runSync();
    expect(service.requests.filter((r) => r.path === "/sync")).toEqual([]);
    expect(syncState.get().error).toBe(NOT_SENT);
    // Once the user changes it and the service takes it, it goes whole and the hold lifts.
    service.hooks.refuse = () => false;
    events.set(events.get().map((e) => (e.id === "BAD" ? { ...e, title: "Fixed" } : e)));
    await engine.runSync();
    expect(service.records.get("event:BAD")!.fields).toMatchObject({ title: { v: "Fixed" }, start: { v: "2025-03-01" } });
    expect(syncState.get().error).toBeNull();
  });

  it("forgets a refused record the user deleted", async () => {
    const { events, engine, service, stored } = setup();
    service.hooks.refuse = (item) => item.id === "BAD";
    events.set([event("BAD")]);
    await engine.runSync();
    events.set([]);
    await engine.runSync();
    expect(syncState.get().error).toBeNull();
    expect((await stored()).quarantine).toEqual({});
  });

  it("asks again before syncing to another account", async () => {
    const first = setup();
    first.events.set([event("A")]);
    await first.engine.runSync();
    const second = setup(fakeService(), "b@example.com", first.shadow);
    second.events.set([event("A")]);
    await second.engine.runSync();
    expect(syncState.get()).toMatchObject({ enabled: false, accountChanged: true });
    expect(second.service.requests).toEqual([]);
    second.engine.setSyncEnabled(true);
    await vi.waitFor(() => expect(syncState.get().syncing).toBe(false));
    expect(second.service.records.has("event:A")).toBe(true);
    expect(await first.shadow.owner()).toBe("b@example.com");
  });

  it("does not ask again when the first run for the agreed account fails", async () => {
    const first = setup();
    await first.engine.runSync();
    const second = setup(fakeService(), "b@example.com", first.shadow);
    second.events.set([event("A")]);
    const request = second.deps.request;
    second.deps.request = () => Promise.reject(new Error("offline"));
    second.engine.setSyncEnabled(true);
    await vi.waitFor(() => expect(syncState.get()).toMatchObject({ syncing: false, error: "AccountStrings.failure.other" }));
    second.deps.request = request;
    await second.engine.runSync();
    expect(syncState.get()).toMatchObject({ enabled: true, accountChanged: false, error: null });
    expect(second.service.records.has("event:A")).toBe(true);
  });
});

describe("what the service holds", () => {
  /** Two devices of one account on one service, synced with `records` made on A. */
  async function twoDevices(records: ScheduleEvent[]) {
    const service = fakeService();
    const a = setup(service);
    const b = setup(service);
    a.events.set(records);
    await a.run();
    await b.run();
    return { service, a, b };
  }
  const titles = (store: { get(): readonly ScheduleEvent[] }) => store.get().map((e) => e.title).sort();
  const liveTitles = (service: ReturnType<typeof fakeService>) =>
    [...service.records.values()].filter((r) => r.fields._deleted?.v !== true).map((r) => r.fields.title!.v).sort();

  it.each([
    // The cursor rule: the pull answers a cursor below the one asked with.
    ["restarted without storage, then one new record on A", 1],
    // The record rule: A's own push brings the counter past its cursor first; the answers give it away.
    ["restarted without storage, then more new records on A than it had", 4],
  ])("%s: both devices and the service end with every record, and nothing is said", async (_name, added) => {
    const { service, a, b } = await twoDevices([event("A1", "one"), event("A2", "two"), event("A3", "three")]);
    service.restore(EMPTY);
    a.events.set([...a.events.get(), ...Array.from({ length: added }, (_, i) => event(`N${i}`, `new ${i}`))]);
    await a.run();
    await b.run();
    await a.run();
    const every = ["one", "three", "two", ...Array.from({ length: added }, (_, i) => `new ${i}`)].sort();
    expect(liveTitles(service)).toEqual(every);
    expect(titles(a.events)).toEqual(every);
    expect(titles(b.events)).toEqual(every);
    expect(syncState.get().error).toBeNull();
    expect((await a.stored()).resync).toBeUndefined();
    // Converged: one more run sends nothing.
    service.requests.length = 0;
    await b.run();
    expect(service.requests.filter((r) => r.path === "/sync")).toEqual([]);
  });

  it("restored from an older copy: a deletion stays deleted and a newer edit elsewhere stays newer", async () => {
    const { service, a, b } = await twoDevices([event("KEEP", "keep"), event("GONE", "gone")]);
    const older = service.snapshot();
    a.events.set(a.events.get().filter((e) => e.id !== "GONE"));
    await a.run();
    await b.run();
    service.restore(older);
    // B's title of KEEP reaches the restored service before A notices anything.
    b.events.set([{ ...b.events.get()[0]!, title: "kept by B" }]);
    await b.run();
    await a.run();
    await b.run();
    expect(liveTitles(service)).toEqual(["kept by B"]);
    expect(titles(a.events)).toEqual(["kept by B"]);
    expect(titles(b.events)).toEqual(["kept by B"]);
  });

  it("restored from an older copy, then synced first by a new device: A, B and D end with every record", async () => {
    const { service, a, b } = await twoDevices([event("P1"), event("P2")]);
    const older = service.snapshot();
    a.events.set([...a.events.get(), event("LOST1"), event("LOST2")]);
    await a.run();
    await b.run();
    service.restore(older);
    // D's records take the numbers that A and B already passed.
    const d = setup(service);
    d.events.set([event("N1"), event("N2"), event("N3")]);
    for (const device of [d, a, b, d, a, b, d]) await device.run();
    const every = ["LOST1", "LOST2", "N1", "N2", "N3", "P1", "P2"];
    expect(liveTitles(service)).toEqual(every);
    for (const device of [a, b, d]) expect(titles(device.events)).toEqual(every);
    expect(syncState.get().error).toBeNull();
    service.requests.length = 0;
    for (const device of [a, b, d]) await device.run();
    expect(service.requests.filter((r) => r.path === "/sync")).toEqual([]);
  });

  it("no resync while the service lost nothing: edits, deletions, revivals, pages and three devices", async () => {
    const service = fakeService(2);
    const [a, b, c] = [setup(service), setup(service), setup(service)];
    a.events.set([event("E1"), event("E2"), event("E3")]);
    for (const device of [a, b, c]) await device.run();
    service.requests.length = 0;
    b.events.set(b.events.get().filter((e) => e.id !== "E2"));
    c.events.set(c.events.get().map((e) => (e.id === "E1" ? { ...e, title: "edited" } : e)));
    for (const device of [b, c, a]) await device.run();
    a.events.set([...a.events.get(), event("E4"), event("E5"), event("E6"), event("E2", "back")]);
    c.events.set(c.events.get().filter((e) => e.id !== "E3"));
    for (const device of [a, c, b, a, c]) await device.run();
    const every = ["E4", "E5", "E6", "back", "edited"];
    expect(liveTitles(service)).toEqual(every);
    for (const device of [a, b, c]) expect(titles(device.events)).toEqual(every);
    expect(service.resyncs()).toBe(0);
    expect(service.requests.filter((r) => r.path === "/sync?since=0")).toEqual([]);
  });

  it("a recovery cut short goes on in the next run", async () => {
    const { service, a } = await twoDevices([event("A1", "one"), event("A2", "two")]);
    service.restore(EMPTY);
    service.hooks.fail = (path) => (path === "/sync" ? new Error("offline") : false);
    await a.run();
    expect((await a.stored()).resync).toBe(true);
    service.hooks.fail = () => false;
    await a.run();
    expect(liveTitles(service)).toEqual(["one", "two"]);
    expect((await a.stored()).resync).toBeUndefined();
  });

  it("an edit of a record the service spells in lower case goes back as that one record", async () => {
    const service = fakeService();
    service.push({ kind: "event", id: "good3", fields: {
      title: entry("Tea"), isAllDay: entry(true), start: entry("2025-03-02"), startMinutes: entry(540), end: entry("2025-03-02"),
      endMinutes: entry(600), timeZoneID: entry("UTC"), recurrence: entry("none"),
    } });
    const a = setup(service);
    const b = setup(service);
    await a.run();
    await b.run();
    expect(a.events.get().map((e) => e.id)).toEqual(["GOOD3"]);
    a.events.set([{ ...a.events.get()[0]!, title: "Green tea" }]);
    await a.run();
    await b.run();
    expect([...service.records.keys()]).toEqual(["event:good3"]);
    expect(service.records.get("event:good3")!.fields.title!.v).toBe("Green tea");
    expect(b.events.get().map((e) => [e.id, e.title])).toEqual([["GOOD3", "Green tea"]]);
    // Deleted on B: the deletion goes to the same record.
    b.events.set([]);
    await b.run();
    expect([...service.records.keys()]).toEqual(["event:good3"]);
    expect(service.records.get("event:good3")!.fields._deleted!.v).toBe(true);
    expect((await b.stored()).serviceIds).toEqual({ "event:GOOD3": "good3" });
  });

  it("a change time ahead of the clock goes out as now, so a later edit elsewhere wins", async () => {
    const service = fakeService();
    const a = setup(service);
    const b = setup(service);
    // As an import of a file dated 2030 kept it before such times were clamped.
    a.events.set([{ ...event("E", "from the file"), _mtime: Date.UTC(2030, 0, 1) }], undefined, new Set(["E"]));
    await a.run();
    const sent = service.records.get("event:E")!.fields.title!.t;
    expect(sent).toBeLessThan(Date.UTC(2030, 0, 1));
    await b.run();
    b.events.set([{ ...b.events.get()[0]!, title: "edited later" }], sent + 1);
    await b.run();
    await a.run();
    expect(a.events.get()[0]!.title).toBe("edited later");
  });

  it("a lone surrogate leaves and arrives as U+FFFD, so the service takes the record", async () => {
    const service = fakeService();
    const loneSurrogate = (item: SyncItem) => Object.values(item.fields).some((f) => typeof f.v === "string" && /[\uD800-\uDFFF]/u.test(f.v));
    service.hooks.refuse = loneSurrogate;
    const a = setup(service);
    a.events.set([event("E", "a\uD800c")]);
    await a.run();
    expect(syncState.get().error).toBeNull();
    expect(service.records.get("event:E")!.fields.title!.v).toBe("a\uFFFDc");
    service.push({ kind: "event", id: "E", fields: { notes: entry("x\uDC00") } });
    await a.run();
    expect(a.events.get()[0]!.notes).toBe("x\uFFFD");
  });
});

describe("a device whose shadow database is gone or will not open", () => {
  const refusingFactory = { open: () => { throw new DOMException("refused", "UnknownError"); } } as unknown as IDBFactory;
  const deleteDatabase = (factory: IDBFactory) =>
    new Promise<void>((resolve, reject) => {
      const request = factory.deleteDatabase(SYNC_DB_NAME);
      request.onsuccess = () => resolve();
      request.onerror = () => reject(request.error);
    });
  const posts = (service: ReturnType<typeof fakeService>) => service.requests.filter((r) => r.path === "/sync").length;

  /** Devices A (its shadow database in `factory`) and B on one service and one clock, which `tick` moves on a second. */
  function twoDevicesOnOneClock() {
    const service = fakeService();
    let time = Date.UTC(2026, 0, 5, 9);
    const tick = () => (time += 1000);
    const factory = new IDBFactory();
    const a = setup(service, "a@example.com", createSyncShadowStore(() => factory));
    const b = setup(service);
    a.deps.now = b.deps.now = tick;
    return { service, tick, factory, a, b };
  }

  /**
   * Devices A and B on one clock. A makes R ("Dentist", "bring card"), D and
   * W and syncs, B syncs, adds to R's notes and deletes W, then A, offline,
   * renames R and deletes D. `page` is A's next start: its shadow store and engine.
   */
  async function dentist() {
    const { service, tick, factory, a, b } = twoDevicesOnOneClock();
    a.events.set([event("R", "Dentist", { notes: "bring card" }), event("D", "Gym"), event("W", "Walk")], tick());
    await a.run();
    await b.run();
    const notesAdded = b.events.get().map((e) => (e.id === "R" ? { ...e, notes: "bring card AND X-rays" } : e));
    b.events.set(notesAdded.filter((e) => e.id !== "W"), tick());
    await b.run();
    a.events.set(a.events.get().filter((e) => e.id !== "D").map((e) => (e.id === "R" ? { ...e, title: "Dentist 3pm" } : e)), tick());
    const page = (factoryNow: () => IDBFactory) => createSyncEngine({ ...a.deps, shadow: createSyncShadowStore(factoryNow) });
    return { service, a, b, factory, page };
  }

  it.each([
    ["deleted", "none"],
    ["failing to open, then opening as it was", "intact"],
    ["failing to open, then opening empty", "empty"],
  ] as const)("%s: A's title and B's notes everywhere, no D nor W, and nothing more to send", async (_name, afterwards) => {
    const { service, a, b, factory, page } = await dentist();
    if (afterwards !== "intact") await deleteDatabase(factory);
    if (afterwards !== "none") {
      const failing = page(() => refusingFactory);
      const before = JSON.stringify([...service.records]);
      for (let run = 0; run < 2; run += 1) {
        service.requests.length = 0;
        await failing.runSync();
        expect(service.requests).toEqual([]);
        expect(syncState.get()).toMatchObject({ syncing: false, error: SHADOW_UNAVAILABLE });
      }
      expect(JSON.stringify([...service.records])).toBe(before);
      expect(a.events.get().map((e) => [e.id, e.title])).toEqual([["R", "Dentist 3pm"], ["W", "Walk"]]);
    }
    const restarted = page(() => factory);
    await restarted.runSync();
    expect(syncState.get().error).toBeNull();
    await b.run();
    expect(service.records.get("event:R")!.fields).toMatchObject({ title: { v: "Dentist 3pm" }, notes: { v: "bring card AND X-rays" } });
    expect(service.records.get("event:D")!.fields._deleted!.v).toBe(true);
    expect(service.records.get("event:W")!.fields._deleted!.v).toBe(true);
    for (const device of [a, b]) {
      expect(device.events.get().map((e) => [e.id, e.title, e.notes])).toEqual([["R", "Dentist 3pm", "bring card AND X-rays"]]);
    }
    const sent = posts(service);
    await restarted.runSync();
    await b.run();
    expect(posts(service)).toBe(sent);
  });

  it("what A never took in comes in, whatever its stamps; what it cannot take in is neither deleted nor reverted", async () => {
    const { service, tick, factory, a, b } = twoDevicesOnOneClock();
    a.events.set([event("BAD", "Gym")], tick());
    await a.run();
    await b.run();
    // A time no device can take in, from a third client: A keeps its own copy of the record.
    service.push({ kind: "event", id: "BAD", fields: { startMinutes: entry(1440, tick()) } });
    const offline = tick();
    await a.run();
    expect(syncState.get().error).toBe(NOT_APPLIED);
    // Made on B before A's last run ended, and sent only after it.
    b.events.set([...b.events.get(), event("OFFLINE", "Made offline")], offline);
    await b.run();

    await deleteDatabase(factory);
    await createSyncEngine({ ...a.deps, shadow: createSyncShadowStore(() => factory) }).runSync();
    expect(a.events.get().map((e) => [e.id, e.startMinutes ?? 540])).toEqual([["BAD", 540], ["OFFLINE", 540]]);
    expect(service.records.get("event:OFFLINE")!.fields._deleted).toBeUndefined();
    expect(service.records.get("event:BAD")!.fields).toMatchObject({ startMinutes: { v: 1440 }, title: { v: "Gym" } });
    expect(syncState.get().error).toBe(NOT_APPLIED);
  });
});

describe("a heavy user, under the engines' local-storage quota", () => {
  let storage: ReturnType<typeof quotaStorage>;
  beforeEach(() => {
    storage = quotaStorage();
    vi.stubGlobal("localStorage", storage);
  });
  afterEach(() => vi.unstubAllGlobals());

  const events = (count: number, from = 0) =>
    Array.from({ length: count }, (_, i) => sampleEvent({ id: `E${from + i}`, title: `Event ${from + i}`, notes: "Bring the papers" }));
  const reminders = (count: number) => Array.from({ length: count }, (_, i) => sampleRule({ id: `R${i}`, title: `Reminder ${i}` }));
  const storedEventsText = () => storage.getItem([...Array(storage.length).keys()].map((i) => storage.key(i)!).find((key) => key.startsWith("test.events"))!);

  it.each([
    [5000, 2000],
    // As many as local storage holds beside the reminders.
    [13_000, 2000],
  ])("%i events and %i reminders sync to the end; the next run sends nothing and pulls one page; the shadow reads back after a restart", async (eventCount, reminderCount) => {
    const service = fakeService();
    const factory = new IDBFactory();
    const device = setup(service, "a@example.com", createSyncShadowStore(() => factory));
    expect(device.events.set(events(eventCount))).toBe(true);
    expect(device.reminders.set(reminders(reminderCount))).toBe(true);
    await device.run();
    expect(syncState.get()).toMatchObject({ error: null, syncing: false });
    const shadow = await device.stored();
    expect(shadow.cursor).toBe(eventCount + reminderCount);
    expect(Object.keys(shadow.records)).toHaveLength(eventCount + reminderCount);
    expect(storage.getItem(SYNC_SHADOW_KEY)).toBeNull();

    service.requests.length = 0;
    await device.run();
    expect(service.requests.map((r) => r.path)).toEqual([`/sync?since=${shadow.cursor}`]);

    // The program starts again: a new page opens the same database.
    const reopened = createSyncShadowStore(() => factory);
    expect(await storedShadow(reopened, "a@example.com")).toEqual(shadow);
    service.requests.length = 0;
    await createSyncEngine({ ...device.deps, shadow: reopened }).runSync();
    expect(service.requests.map((r) => r.path)).toEqual([`/sync?since=${shadow.cursor}`]);
    expect(syncState.get().error).toBeNull();
  }, 120_000);

  it("a page the stores cannot hold is said, loses nothing stored, sends nothing back, and comes in once there is room", async () => {
    const service = fakeService();
    const device = setup(service);
    device.events.set(events(5000));
    await device.run();
    const before = storedEventsText();
    // Something else takes the rest of the room, then another device adds fifty events.
    storage.setItem("elsewhere", "x".repeat(ENGINE_STORAGE_QUOTA - storage.used() - "elsewhere".length - 1000));
    for (const added of events(50, 5000)) {
      const fields = Object.fromEntries(Object.entries(eventToSyncFields(added, "Asia/Taipei")).map(([name, v]) => [name, entry(v)]));
      service.push({ kind: "event", id: added.id, fields });
    }
    await device.run();
    expect(syncState.get().error).toBe(SAVE_FAILED);
    expect(storedEventsText()).toBe(before);
    expect(device.events.get()).toHaveLength(5000);
    expect([...service.records.values()].filter((r) => r.fields._deleted?.v === true)).toEqual([]);

    storage.removeItem("elsewhere");
    await device.run();
    expect(syncState.get().error).toBeNull();
    expect(device.events.get()).toHaveLength(5050);
    service.requests.length = 0;
    await device.run();
    expect(service.requests.filter((r) => r.path === "/sync")).toEqual([]);
  }, 60_000);
});
