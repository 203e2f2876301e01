import { IDBFactory } from "fake-indexeddb";
import type { SyncShadow } from "./syncRecords";
import { createSyncShadowStore } from "./syncShadowDatabase";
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

afterEach(() => localStorage.clear());

describe("the shadow in the indexed database", () => {
  it("keeps each save, the changed records and the unchanged ones, for the next page", async () => {
    const factory = new IDBFactory();
    const store = createSyncShadowStore(() => factory);
    expect(await store.owner()).toBeNull();
    const shadow = await store.load("a@example.com");
    Object.assign(shadow, shadowOf("a@example.com", ["event:A", "event:B"]));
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
    const other = await store.load("b@example.com");
    expect(other).toMatchObject({ cursor: 0, records: {} });
    other.records["event:B"] = { title: { v: "B", t: 1 } };
    await store.save(other);
    const reopened = createSyncShadowStore(() => factory);
    expect(await reopened.owner()).toBe("b@example.com");
    expect(Object.keys((await reopened.load("b@example.com")).records)).toEqual(["event:B"]);
    expect((await reopened.load("a@example.com")).records).toEqual({});
  });

  it.each([
    ["with a database: moved once, and the old key removed", true, null],
    ["without one: read where it is, and kept", false, "kept"],
  ])("a shadow an older build kept in local storage, %s", async (_name, withDatabase, key) => {
    const legacy = shadowOf("a@example.com", ["event:A", "reminder:R"], 7);
    localStorage.setItem(SYNC_SHADOW_KEY, JSON.stringify(legacy));
    const factory = new IDBFactory();
    const store = createSyncShadowStore(() => (withDatabase ? factory : undefined));
    expect(await store.owner()).toBe("a@example.com");
    expect(await store.load("a@example.com")).toEqual(legacy);
    expect(localStorage.getItem(SYNC_SHADOW_KEY) === null ? null : "kept").toBe(key);
    if (!withDatabase) return;
    // Later pages read it from the database, and an older build's key met again is dropped, not moved over it.
    localStorage.setItem(SYNC_SHADOW_KEY, JSON.stringify(shadowOf("a@example.com", [], 1)));
    expect(await createSyncShadowStore(() => factory).load("a@example.com")).toEqual(legacy);
    expect(localStorage.getItem(SYNC_SHADOW_KEY)).toBeNull();
  });

  it("leaves text under the old key that is no shadow where it is", async () => {
    localStorage.setItem(SYNC_SHADOW_KEY, "{broken");
    const store = createSyncShadowStore(() => new IDBFactory());
    expect(await store.owner()).toBeNull();
    expect(localStorage.getItem(SYNC_SHADOW_KEY)).toBe("{broken");
  });
});
