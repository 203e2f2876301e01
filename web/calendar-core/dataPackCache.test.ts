import { IDBFactory } from "fake-indexeddb";
import {
  DATAPACK_DB_NAME,
  DATAPACK_STORE,
  clearCachedFiles,
  openDataPackDb,
  readCachedFile,
  writeCachedFile,
} from "./dataPackCache";
import { utf8 } from "./testSupport/fakePackService";

const text = (bytes: ArrayBuffer | null) => (bytes ? new TextDecoder().decode(bytes) : null);

describe("the data-pack file cache", () => {
  it("creates the store on first open and keeps bytes by path until cleared, across connections", async () => {
    const factory = new IDBFactory();
    const db = await openDataPackDb(factory);
    expect(db?.name).toBe(DATAPACK_DB_NAME);
    expect(db?.version).toBe(1);
    expect([...(db?.objectStoreNames ?? [])]).toEqual([DATAPACK_STORE]);

    await writeCachedFile(db, "index.json", utf8("one"));
    await writeCachedFile(db, "tw/years/2025.json.gz", utf8("two"));
    const again = await openDataPackDb(factory);
    expect(text(await readCachedFile(again, "index.json"))).toBe("one");
    expect(await readCachedFile(again, "tw/strings.json.gz")).toBeNull();

    await clearCachedFiles(again);
    expect(await readCachedFile(db, "index.json")).toBeNull();
    expect(await readCachedFile(db, "tw/years/2025.json.gz")).toBeNull();
  });

  it("reads an entry that is no byte array as none", async () => {
    const db = await openDataPackDb(new IDBFactory());
    await new Promise((done) => {
      const tx = db!.transaction(DATAPACK_STORE, "readwrite");
      tx.objectStore(DATAPACK_STORE).put("text", "index.json");
      tx.oncomplete = done;
    });
    expect(await readCachedFile(db, "index.json")).toBeNull();
  });

  it("does nothing and never fails without a database", async () => {
    const throwing = { open: () => { throw new Error("denied"); } } as unknown as IDBFactory;
    const failing = {
      open: () => {
        const request = {} as IDBOpenDBRequest;
        queueMicrotask(() => request.onerror?.(new Event("error")));
        return request;
      },
    } as unknown as IDBFactory;
    expect(await openDataPackDb(throwing)).toBeNull();
    expect(await openDataPackDb(failing)).toBeNull();
    expect(await openDataPackDb(undefined)).toBeNull();

    await expect(writeCachedFile(null, "index.json", utf8("x"))).resolves.toBeUndefined();
    await expect(clearCachedFiles(null)).resolves.toBeUndefined();
    expect(await readCachedFile(null, "index.json")).toBeNull();
  });

  it("completes a write on a closed connection without failing", async () => {
    const db = await openDataPackDb(new IDBFactory());
    db!.close();
    await expect(writeCachedFile(db, "index.json", utf8("x"))).resolves.toBeUndefined();
    expect(await readCachedFile(db, "index.json")).toBeNull();
  });
});
