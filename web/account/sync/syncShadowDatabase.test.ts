import { IDBFactory, IDBObjectStore } from "fake-indexeddb";
import type { SyncShadow } from "./syncRecords";
import { createSyncShadowStore, SYNC_DB_NAME, type SyncShadowStore } from "./syncShadowDatabase";
import { SYNC_SHADOW_KEY } from "./syncStorage";

const shadowOf = (email: string, keys: string[], cursor = keys.length): SyncShadow => ({
  cursor,
  accountEmail: email,
  records: Object.fromEntries(keys.map((key) => [key, { title: { v: key, t: 1 } }])),
  seqs: Object.fromEntries(keys.map((key, at) => [key, at + 1])),
  quarantine: {},
  unsent: [],
  serviceIds: {},
});

async function loadShadow(store: SyncShadowStore, email: string): Promise<SyncShadow> {
  const loaded = await store.load(email);
  if (typeof loaded === "string") throw new Error(`no shadow: ${loaded}`);
  return loaded;
}

const deleteDatabase = (factory: IDBFactory) =>
  new Promise<void>((resolve, reject) => {
    const request = factory.deleteDatabase(SYNC_DB_NAME);
    request.onsuccess = () => resolve();
    request.onerror = () => reject(request.error);
  });

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("the shadow in the indexed database", () => {
  it("keeps each save, the changed records and the unchanged ones, for the next page", async () => {
    const factory = new IDBFactory();
    const store = createSyncShadowStore(() => factory);
    expect(await store.owner()).toBeNull();
    expect(await store.load("a@example.com")).toBe("none");
    const shadow = shadowOf("a@example.com", ["event:A", "event:B"]);
    expect(await store.save(shadow)).toBe(true);
    // One record replaced as the run replaces it, one added, the rest as it was.
    shadow.records["event:B"] = { title: { v: "B2", t: 2 } };
    shadow.records["reminder:C"] = { title: { v: "C", t: 3 } };
    shadow.seqs!["reminder:C"] = 3;
    shadow.cursor = 3;
    expect(await store.save(shadow)).toBe(true);
    expect(await createSyncShadowStore(() => factory).load("a@example.com")).toEqual(shadow);
  });

  it("holds one account's shadow: another account's replaces it whole", async () => {
    const factory = new IDBFactory();
    const store = createSyncShadowStore(() => factory);
    await store.save(shadowOf("a@example.com", ["event:A"]));
    expect(await store.load("b@example.com")).toBe("none");
    await store.save(shadowOf("b@example.com", ["event:B"]));
    const reopened = createSyncShadowStore(() => factory);
    expect(await reopened.owner()).toBe("b@example.com");
    expect(Object.keys((await loadShadow(reopened, "b@example.com")).records)).toEqual(["event:B"]);
    expect(await reopened.load("a@example.com")).toBe("none");
  });

  it.each([
    ["with a database: moved once, and the old key removed", true],
    ["without one: not used by a run, and kept", false],
  ])("a shadow an older build kept in local storage, %s", async (_name, withDatabase) => {
    const legacy = shadowOf("a@example.com", ["event:A", "reminder:R"], 7);
    localStorage.setItem(SYNC_SHADOW_KEY, JSON.stringify(legacy));
    const factory = new IDBFactory();
    const store = createSyncShadowStore(() => (withDatabase ? factory : undefined));
    expect(await store.owner()).toBe("a@example.com");
    if (!withDatabase) {
      expect(await store.load("a@example.com")).toBe("unavailable");
      expect(localStorage.getItem(SYNC_SHADOW_KEY)).not.toBeNull();
      return;
    }
    expect(await store.load("a@example.com")).toEqual(legacy);
    expect(localStorage.getItem(SYNC_SHADOW_KEY)).toBeNull();
    // Later pages read it from the database, and an older build's key met again is dropped, not moved over it.
    localStorage.setItem(SYNC_SHADOW_KEY, JSON.stringify(shadowOf("a@example.com", [], 1)));
    expect(await createSyncShadowStore(() => factory).load("a@example.com")).toEqual(legacy);
    expect(localStorage.getItem(SYNC_SHADOW_KEY)).toBeNull();
  });

  it("keeps the old key when the database aborts the move, and moves it once writes go through", async () => {
    const legacy = shadowOf("a@example.com", ["event:A"], 4);
    localStorage.setItem(SYNC_SHADOW_KEY, JSON.stringify(legacy));
    const factory = new IDBFactory();
    const put = IDBObjectStore.prototype.put;
    const aborting = vi.spyOn(IDBObjectStore.prototype, "put").mockImplementation(function (this: IDBObjectStore, ...args: Parameters<IDBObjectStore["put"]>) {
      const request = put.apply(this, args);
      this.transaction.abort();
      return request;
    });
    expect(await createSyncShadowStore(() => factory).load("a@example.com")).toBe("none");
    expect(localStorage.getItem(SYNC_SHADOW_KEY)).toBe(JSON.stringify(legacy));
    aborting.mockRestore();
    expect(await createSyncShadowStore(() => factory).load("a@example.com")).toEqual(legacy);
    expect(localStorage.getItem(SYNC_SHADOW_KEY)).toBeNull();
  });

  it("leaves text under the old key that is no shadow where it is", async () => {
    localStorage.setItem(SYNC_SHADOW_KEY, "{broken");
    const store = createSyncShadowStore(() => new IDBFactory());
    expect(await store.owner()).toBeNull();
    expect(localStorage.getItem(SYNC_SHADOW_KEY)).toBe("{broken");
  });

  it("tries a failed open again at the next use", async () => {
    const factory = new IDBFactory();
    const open = vi.spyOn(factory, "open").mockImplementationOnce(() => {
      throw new DOMException("refused", "UnknownError");
    });
    const store = createSyncShadowStore(() => factory);
    expect(await store.load("a@example.com")).toBe("unavailable");
    expect(await store.save(shadowOf("a@example.com", ["event:A"]))).toBe(true);
    expect(open).toHaveBeenCalledTimes(2);
  });

  it("a database deleted under the page: nothing is handed out as the shadow, and the next save writes it whole", async () => {
    const factory = new IDBFactory();
    const store = createSyncShadowStore(() => factory);
    await store.save(shadowOf("a@example.com", ["event:A", "event:B"]));
    const shadow = await loadShadow(store, "a@example.com");
    await deleteDatabase(factory);
    expect(await store.load("a@example.com")).toBe("none");
    shadow.records["event:B"] = { title: { v: "B2", t: 2 } };
    expect(await store.save(shadow)).toBe(true);
    expect(await createSyncShadowStore(() => factory).load("a@example.com")).toEqual(shadow);
  });
});
