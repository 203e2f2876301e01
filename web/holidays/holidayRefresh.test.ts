import { SERVICE_TIMEOUT_MS } from "../calendar-core/serviceFetch";
import { HOLIDAY_SNAPSHOT, builtInHolidays } from "./builtInHolidays";
import type { HolidayDataset } from "./holidayDataset";
import { buildHolidayIndex } from "./holidayIndex";
import {
  HOLIDAYS_URL, HOLIDAY_CHECK_INTERVAL_MS, HOLIDAY_REFRESH_PERIOD_MS, refreshHolidays, startHolidayRefresh,
} from "./holidayRefresh";
import { holidayIndex } from "./holidayStore";
import {
  HOLIDAYS_ETAG_KEY as ETAG, HOLIDAYS_KEY as DATA, HOLIDAYS_LAST_CHECK_KEY as LAST, loadStoredHolidays,
  newerHolidayDataset,
} from "./storedHolidays";

const NOW = Date.UTC(2026, 11, 12, 19, 0);
const HOUR = 3_600_000;
const v = (version: number): HolidayDataset => ({ ...HOLIDAY_SNAPSHOT, version });
const V6 = v(6);
const BUILT_IN_INDEX = buildHolidayIndex(builtInHolidays);
const V6_INDEX = buildHolidayIndex(V6);

/** Local storage in memory; either direction can be made to fail as a full or locked store does. */
class MemoryStorage {
  readonly items = new Map<string, string>();
  failReads = false;
  failWrites = false;
  constructor(initial: Record<string, string> = {}) {
    for (const [key, value] of Object.entries(initial)) this.items.set(key, value);
  }
  getItem(key: string): string | null {
    if (this.failReads) throw new DOMException("denied", "SecurityError");
    return this.items.get(key) ?? null;
  }
  setItem(key: string, value: string): void {
    if (this.failWrites) throw new DOMException("full", "QuotaExceededError");
    this.items.set(key, String(value));
  }
  removeItem(key: string): void {
    if (this.failWrites) throw new DOMException("full", "QuotaExceededError");
    this.items.delete(key);
  }
  snapshot(): Record<string, string> {
    return Object.fromEntries(this.items);
  }
}

type Answer = { status: number; body?: string; etag?: string } | "network error" | "hang";

/** A fetch that answers from a script, one answer per request, and records each request's tag. */
function scriptedFetch(...answers: Answer[]) {
  const sent: { url: string; ifNoneMatch: string | null }[] = [];
  const fetch = vi.fn(async (url: string, init: RequestInit = {}) => {
    sent.push({ url, ifNoneMatch: new Headers(init.headers).get("If-None-Match") });
    const answer = answers.shift() ?? { status: 500 };
    if (answer === "network error") throw new TypeError("Failed to fetch");
    if (answer === "hang") return new Promise<Response>(() => {});
    const headers = answer.etag === undefined ? undefined : { ETag: answer.etag };
    return new Response(answer.status === 304 ? null : (answer.body ?? ""), { status: answer.status, headers });
  });
  vi.stubGlobal("fetch", fetch);
  return { fetch, sent };
}

function setUp(stored: Record<string, string> = {}, index = BUILT_IN_INDEX) {
  const storage = new MemoryStorage(stored);
  vi.stubGlobal("localStorage", storage);
  holidayIndex.set(index);
  return storage;
}

const json = (dataset: unknown) => JSON.stringify(dataset);

beforeEach(() => vi.useFakeTimers({ now: NOW }));
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  holidayIndex.set(BUILT_IN_INDEX);
});

describe("newerHolidayDataset", () => {
  it.each<[string, unknown, HolidayDataset]>([
    ["null", null, builtInHolidays],
    ["an equal version", v(5), builtInHolidays],
    ["an older version", v(2), builtInHolidays],
    ["a newer dataset that fails acceptance", { ...v(9), schema: "1" }, builtInHolidays],
    ["a newer accepted dataset", V6, V6],
  ])("given %s", (_, candidate, expected) => {
    expect(newerHolidayDataset(builtInHolidays, candidate)).toBe(expected);
  });
});

describe("loadStoredHolidays", () => {
  const invalid = json({ ...V6, regions: { CN: { years: { "2026": { items: [] } } } } });
  it.each<[string, Record<string, string>, number, Record<string, string>]>([
    ["nothing stored", {}, 5, {}],
    ["a stored version 6", { [DATA]: json(V6), [ETAG]: '"t4"' }, 6, { [DATA]: json(V6), [ETAG]: '"t4"' }],
    ["a stored version 5: removed, tag and last check kept", { [DATA]: json(v(5)), [ETAG]: '"t3"', [LAST]: "1" }, 5, { [ETAG]: '"t3"', [LAST]: "1" }],
    ["a stored dataset that fails acceptance: removed", { [DATA]: invalid, [ETAG]: '"t"' }, 5, { [ETAG]: '"t"' }],
    ["stored text that is not JSON: left untouched", { [DATA]: "{oops" }, 5, { [DATA]: "{oops" }],
  ])("%s", (_, stored, version, after) => {
    const storage = setUp(stored);
    expect(loadStoredHolidays().version).toBe(version);
    expect(storage.snapshot()).toEqual(after);
  });

  it("falls back to the snapshot when storage cannot be read", () => {
    setUp({ [DATA]: json(V6) }).failReads = true;
    expect(loadStoredHolidays()).toBe(builtInHolidays);
  });
});

describe("refreshHolidays", () => {
  interface Scenario {
    stored?: Record<string, string>;
    /** The index in use when the refresh starts: the snapshot's (5) unless given. */
    inUse?: 6;
    answer: Answer;
    /** null: no request at all; otherwise the If-None-Match sent (null for none). */
    sent: string | null | "no request";
    after: Record<string, string>;
    version: number;
  }
  const lastCheck = (hoursAgo: number) => String(NOW - hoursAgo * HOUR);
  const checked = { [LAST]: String(NOW) };
  const withV6 = { [DATA]: json(V6), [ETAG]: '"t4"' };

  it.each<[string, Scenario]>([
    ["first run, a version 5 answer: checked, nothing stored", {
      answer: { status: 200, body: json(v(5)), etag: '"t3"' }, sent: null, after: checked, version: 5 }],
    ["a version 6 answer with a tag: stored with the tag and installed", {
      answer: { status: 200, body: json(V6), etag: '"t4"' }, sent: null, after: { ...withV6, ...checked }, version: 6 }],
    ["downloaded data in use a day later: If-None-Match, and a 304 only updates the check", {
      stored: { ...withV6, [LAST]: lastCheck(24) }, inUse: 6, answer: { status: 304, etag: '"t4"' },
      sent: '"t4"', after: { ...withV6, ...checked }, version: 6 }],
    ["a stored tag while the snapshot is in use is not sent", {
      stored: { [ETAG]: '"old"' }, answer: { status: 304 }, sent: null, after: { [ETAG]: '"old"', ...checked }, version: 5 }],
    ["within 24 hours of the last check: no request", {
      stored: { [LAST]: lastCheck(23.9) }, answer: { status: 200, body: json(V6) }, sent: "no request",
      after: { [LAST]: lastCheck(23.9) }, version: 5 }],
    ["a last check in the future counts as due", {
      stored: { [LAST]: String(NOW + 365 * 24 * HOUR) }, answer: { status: 304 }, sent: null, after: checked, version: 5 }],
    ["a last check that is no number never holds the refresh back", {
      stored: { [LAST]: "soon" }, answer: { status: 304 }, sent: null, after: checked, version: 5 }],
    ["a 500: nothing written", { answer: { status: 500, body: json(V6) }, sent: null, after: {}, version: 5 }],
    ["a network error: nothing written", { answer: "network error", sent: null, after: {}, version: 5 }],
    ["a 2xx body that is not JSON: only checked", {
      answer: { status: 200, body: "<html>" }, sent: null, after: checked, version: 5 }],
    ["a 2xx dataset with problems: only checked", {
      answer: { status: 200, body: json({ ...V6, regions: { HK: { years: { "2026": { items: [{ k: "work" }] } } } } }) },
      sent: null, after: checked, version: 5 }],
    ["a 2xx dataset no newer than the one in use: only checked", {
      stored: { ...withV6, [LAST]: lastCheck(25) }, inUse: 6, answer: { status: 200, body: json(V6), etag: '"t4b"' },
      sent: '"t4"', after: { ...withV6, ...checked }, version: 6 }],
    ["a version 6 without a tag keeps the stored tag", {
      stored: { ...withV6, [LAST]: lastCheck(30) }, inUse: 6, answer: { status: 200, body: json(v(7)) },
      sent: '"t4"', after: { [DATA]: json(v(7)), [ETAG]: '"t4"', ...checked }, version: 7 }],
  ])("%s", async (_, s) => {
    const storage = setUp(s.stored, s.inUse === 6 ? V6_INDEX : BUILT_IN_INDEX);
    const { sent } = scriptedFetch(s.answer);
    await refreshHolidays();
    if (s.sent === "no request") expect(sent).toEqual([]);
    else expect(sent).toEqual([{ url: HOLIDAYS_URL, ifNoneMatch: s.sent }]);
    expect(storage.snapshot()).toEqual(s.after);
    expect(holidayIndex.get().version).toBe(s.version);
  });

  it("asks the service's holiday address", () => {
    expect(HOLIDAYS_URL).toBe(`${__SERVICE_URL__}/api/v1/holidays?schema=1`);
  });

  it("tells the screens at once when it installs a newer dataset", async () => {
    setUp();
    scriptedFetch({ status: 200, body: json(V6), etag: '"t4"' });
    const told = vi.fn(() => holidayIndex.get().mark("2026-02-17", "CN")?.key);
    const stop = holidayIndex.subscribe(told);
    await refreshHolidays();
    stop();
    expect(told).toHaveReturnedWith("spring_festival");
    expect(loadStoredHolidays().version).toBe(6);
  });

  it("installs a newer dataset for this run even when storage refuses to keep it", async () => {
    const storage = setUp({ [ETAG]: '"old"' });
    storage.failWrites = true;
    scriptedFetch({ status: 200, body: json(V6), etag: '"t4"' });
    await refreshHolidays();
    expect(holidayIndex.get().version).toBe(6);
    expect(storage.snapshot()).toEqual({ [ETAG]: '"old"' });
  });

  it("goes to the network when storage cannot be read, and sends no tag", async () => {
    setUp({ [LAST]: lastCheck(1) }).failReads = true;
    const { sent } = scriptedFetch({ status: 304 });
    await refreshHolidays();
    expect(sent).toHaveLength(1);
  });

  it("sends one request for two calls in quick succession", async () => {
    setUp();
    const { fetch } = scriptedFetch({ status: 200, body: json(V6), etag: '"t4"' });
    await Promise.all([refreshHolidays(), refreshHolidays()]);
    expect(fetch).toHaveBeenCalledTimes(1);
  });

  it("retries at the next attempt after a failure, and waits a day after an answer", async () => {
    setUp();
    const { fetch } = scriptedFetch({ status: 503 }, "network error", { status: 304 }, { status: 304 });
    for (let i = 0; i < 4; i++) await refreshHolidays();
    expect(fetch).toHaveBeenCalledTimes(3);
  });

  it("gives up on a hung request after the time-out, so the next attempt can run", async () => {
    setUp();
    const { fetch } = scriptedFetch("hang", { status: 304 });
    const first = refreshHolidays();
    await vi.advanceTimersByTimeAsync(SERVICE_TIMEOUT_MS);
    await first;
    await refreshHolidays();
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(localStorage.getItem(LAST)).toBe(String(NOW + SERVICE_TIMEOUT_MS));
  });

  it("runs at start and every 6 hours, going to the network once a day", async () => {
    setUp();
    const { fetch } = scriptedFetch({ status: 304 }, { status: 304 });
    startHolidayRefresh();
    await vi.advanceTimersByTimeAsync(0);
    expect(fetch).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(3 * HOLIDAY_REFRESH_PERIOD_MS);
    expect(fetch).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(HOLIDAY_CHECK_INTERVAL_MS - 3 * HOLIDAY_REFRESH_PERIOD_MS);
    expect(fetch).toHaveBeenCalledTimes(2);
  });
});
