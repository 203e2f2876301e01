/**
 * Against the real stand-in service, started here on a free port from the
 * build (scripts/build makes it and its sample data before the tests run).
 */
import { spawn, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import { resolve } from "node:path";
import { IDBFactory } from "fake-indexeddb";
import { openDataPackDb } from "./dataPackCache";
import { createDataPackRuntime } from "./dataPackRuntime";
import { DATAPACK_BASE_URL } from "./downloadPackFile";

const SERVICE_BINARY = resolve(__dirname, "../../build/service/tidewell-service");

/** Starts the service on a port of the system's choosing and yields its base URL. */
function startService(): Promise<{ child: ChildProcess; baseUrl: string }> {
  return new Promise((resolvePromise, reject) => {
    const child = spawn(SERVICE_BINARY, ["--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
    let output = "";
    child.stdout!.on("data", (chunk: Buffer) => {
      output += chunk.toString();
      const found = /listening on (http:\/\/\S+)/.exec(output);
      if (found) resolvePromise({ child, baseUrl: found[1]! });
    });
    child.on("error", reject);
    child.on("exit", (code) => reject(new Error(`tidewell-service ended with ${code}: ${output}`)));
  });
}

describe.skipIf(!existsSync(SERVICE_BINARY))("the data packs of the stand-in service", () => {
  let service: ChildProcess | undefined;

  beforeAll(async () => {
    const { child, baseUrl } = await startService();
    service = child;
    // The front end's service address is fixed at build time; send its requests to this instance.
    const realFetch = globalThis.fetch;
    vi.stubGlobal("fetch", (url: string, init?: RequestInit) =>
      realFetch(url.replace(DATAPACK_BASE_URL, `${baseUrl}/datapack/`), init),
    );
  });

  afterAll(() => {
    vi.unstubAllGlobals();
    service?.kill();
  });

  it("opens the zh-Hant/taiwan pack, reads a day and the solar terms of 2025, and converts with lunar-china", async () => {
    const runtime = createDataPackRuntime({ db: openDataPackDb(new IDBFactory()), schedule: () => {} });
    const pack = await runtime.openDataPack("zh-Hant", "taiwan");
    expect(pack.covers(2025)).toBe(true);

    const day = await pack.day(2025, 1, 29);
    expect(day?.hours).toHaveLength(12);
    expect(day?.grade.text).not.toBe("");

    const terms = await pack.terms(2025);
    expect(terms).toHaveLength(24);
    expect(terms.every((t) => t.date.startsWith("2025-") && t.name !== "")).toBe(true);
    expect([...terms].sort((a, b) => a.date.localeCompare(b.date))).toEqual(terms);

    const table = await runtime.loadLunarTable("taiwan");
    expect(table.lunarEquivalent("2025-01-29")).toEqual({ year: 2025, month: 1, isLeap: false, day: 1 });
    expect(table.gregorian(2025, 1, false, 1)).toBe("2025-01-29");
    expect(table.leapMonth(2025)).toBe(6);
  });
});
