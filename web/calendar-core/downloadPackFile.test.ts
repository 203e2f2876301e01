import { DATAPACK_BASE_URL, downloadPackFile } from "./downloadPackFile";
import { SERVICE_TIMEOUT_MS } from "./serviceFetch";
import { installFakePackService, utf8 } from "./testSupport/fakePackService";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("downloadPackFile", () => {
  it("GETs the file under the service's data-pack folder without credentials or extra headers", async () => {
    const service = installFakePackService({ "tw/strings.json.gz": utf8("bytes") });
    expect(DATAPACK_BASE_URL).toBe(`${__SERVICE_URL__}/datapack/`);
    expect(new TextDecoder().decode(await downloadPackFile("tw/strings.json.gz"))).toBe("bytes");
    expect(service.requests).toEqual(["tw/strings.json.gz"]);
    const [init] = service.inits;
    expect(init?.credentials).toBe("omit");
    expect(init?.method ?? "GET").toBe("GET");
    expect(init?.headers).toBeUndefined();
  });

  it.each([
    [404, "index.json", "index.json → 404"],
    [503, "tw/years/2025.json.gz", "tw/years/2025.json.gz → 503"],
  ])("fails a %i answer with the path and the status", async (status, path, message) => {
    installFakePackService({ [path]: status });
    await expect(downloadPackFile(path)).rejects.toThrow(new Error(message));
  });

  it("fails with the platform's error when the network fails", async () => {
    installFakePackService().offline = true;
    await expect(downloadPackFile("index.json")).rejects.toThrow(new TypeError("Failed to fetch"));
  });

  it("gives up on an unanswered request after the time-out, as a network failure", async () => {
    vi.useFakeTimers();
    let signal: AbortSignal | undefined;
    vi.stubGlobal("fetch", (_: string, init: RequestInit) => {
      signal = init.signal ?? undefined;
      return new Promise<never>(() => {});
    });
    const download = downloadPackFile("index.json");
    const outcome = expect(download).rejects.toThrow(TypeError);
    await vi.advanceTimersByTimeAsync(SERVICE_TIMEOUT_MS - 1);
    expect(signal?.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await outcome;
    expect(signal?.aborted).toBe(true);
  });

  it("counts a body that stops arriving against the same time-out", async () => {
    vi.useFakeTimers();
    const stalled = new ReadableStream({ start: () => {} });
    vi.stubGlobal("fetch", async () => new Response(stalled, { status: 200 }));
    const download = downloadPackFile("index.json");
    const outcome = expect(download).rejects.toThrow(/no answer within 20 s/);
    await vi.advanceTimersByTimeAsync(SERVICE_TIMEOUT_MS);
    await outcome;
  });
});
