import { SERVICE_TIMEOUT_MS } from "../calendar-core/serviceFetch";
import { BRIDGE_GLOBAL } from "../desktop/hostBridge";

const BASE = `${__SERVICE_URL__}/api/v1/account`;
const ACCOUNT = { token: "T-A", account: { email: "ann@example.com", created_at: "2026-12-12T00:00:00.000Z" } };

interface Sent {
  url: string;
  method: string;
  headers: Record<string, string>;
  body: string | undefined;
  credentials: RequestCredentials | undefined;
}
type Reply = { status: number; body?: unknown; raw?: string } | "network error" | "hang";

/** A fetch answered by the test: each request waits until `answer` (or answers from a queue at once). */
function fakeService(...queued: Reply[]) {
  const sent: Sent[] = [];
  const waiting: ((reply: Reply) => void)[] = [];
  const respond = (reply: Reply): Promise<Response> => {
    if (reply === "network error") return Promise.reject(new TypeError("Failed to fetch"));
    if (reply === "hang") return new Promise<Response>(() => {});
    const text = reply.raw ?? (reply.body === undefined ? "" : JSON.stringify(reply.body));
    return Promise.resolve(new Response(text, { status: reply.status }));
  };
  vi.stubGlobal(
    "fetch",
    vi.fn((url: string, init: RequestInit = {}) => {
      sent.push({
        url,
        method: init.method ?? "GET",
        headers: Object.fromEntries(new Headers(init.headers).entries()),
        body: init.body as string | undefined,
        credentials: init.credentials,
      });
      const next = queued.shift();
      if (next !== undefined) return respond(next);
      return new Promise<Response>((resolve, reject) => waiting.push((reply) => respond(reply).then(resolve, reject)));
    }),
  );
  return {
    sent,
    /** Answers the oldest request still waiting. */
    answer: (reply: Reply) => waiting.shift()!(reply),
  };
}

/** A fake host bridge; `answers` by command, an Error value is a refusal. */
function installHost(answers: Record<string, unknown>) {
  const calls: [string, unknown][] = [];
  Object.assign(globalThis, {
    [BRIDGE_GLOBAL]: {
      invoke: async (command: string, args: unknown = {}) => {
        calls.push([command, args]);
        const answer = answers[command];
        if (answer instanceof Error) throw answer.message;
        return answer ?? null;
      },
      transformCallback: () => 1,
      unregisterCallback: () => {},
      runCallback: () => {},
    },
  });
  return calls;
}

/** The modules afresh, as a page load reads them (the host is decided at load). */
async function load() {
  vi.resetModules();
  const [api, state, error, device] = await Promise.all([
    import("./accountApi"),
    import("./accountState"),
    import("./accountError"),
    import("./deviceInfo"),
  ]);
  const request = await import("./accountRequest");
  return { ...api, ...state, ...error, ...device, ...request };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
const stored = () => JSON.parse(localStorage.getItem("tidewell.account.v1") ?? "null") as unknown;

beforeEach(() => localStorage.clear());
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
  vi.restoreAllMocks();
  delete (globalThis as Record<string, unknown>)[BRIDGE_GLOBAL];
});

describe("accountRequest", () => {
  it.each([
    // status, body, auth → key, still signed in
    [403, { detail: "invalid_credentials" }, false, "invalidCredentials", true],
    [401, { detail: "invalid_credentials" }, false, "invalidCredentials", true],
    [401, { detail: "unauthorized" }, true, "unauthorized", false],
    [401, { detail: "something" }, true, "other", false],
    [400, { detail: "password_too_short" }, false, "password", true],
    [409, { detail: "password_whatever" }, false, "password", true],
    [413, { detail: "quota_exceeded" }, true, "quota", true],
    [413, { detail: "item_too_large" }, true, "quota", true],
    [503, { detail: "not_in_the_table" }, false, "server", true],
    [409, { detail: "not_in_the_table" }, false, "other", true],
    [503, { detail: "mail_unavailable" }, false, "mailUnavailable", true],
    [500, "<html>proxy</html>", false, "server", true],
    [400, undefined, false, "other", true],
    [403, { detail: 7 }, false, "other", true],
    [429, { detail: "locked" }, false, "locked", true],
    [400, { detail: "toString" }, false, "other", true],
  ])("%i %j (auth %s) → %s", async (status, body, auth, name, stillSignedIn) => {
    const m = await load();
    m.setAccountState({ token: "T-A", me: null });
    fakeService(typeof body === "string" ? { status, raw: body } : { status, body });
    const failure = m.accountRequest("/me", { auth });
    await expect(failure).rejects.toBeInstanceOf(m.AccountError);
    await expect(failure).rejects.toMatchObject({
      key: `AccountStrings.failure.${name}`,
      message: `AccountStrings.failure.${name}`,
      status,
    });
    expect(m.accountApi.signedIn()).toBe(stillSignedIn);
    expect(stored() !== null).toBe(stillSignedIn);
  });

  it("maps every detail of the table to a text of the catalog", async () => {
    const m = await load();
    const { stringCatalog } = await import("../words/catalog");
    for (const [detail, name] of Object.entries(m.accountFailureKeys)) {
      expect(m.failureKeyFor(400, detail)).toBe(`AccountStrings.failure.${name}`);
      expect(stringCatalog).toHaveProperty([`AccountStrings.failure.${name}`]);
    }
  });

  it("sends JSON with Content-Type only with a body, the token only with auth, and no credentials", async () => {
    const m = await load();
    m.setAccountState({ token: "T-A", me: null });
    const { sent } = fakeService({ status: 200, body: {} }, { status: 200, body: {} }, { status: 200, body: {} });
    await m.accountRequest("/code", { body: { email: "a@b.c", purpose: "register", locale: "en" } });
    await m.accountRequest("/me", { auth: true });
    await m.accountRequest("/logout", { auth: true, method: "POST" });
    expect(sent).toEqual([
      { url: `${BASE}/code`, method: "POST", headers: { "content-type": "application/json" },
        body: '{"email":"a@b.c","purpose":"register","locale":"en"}', credentials: "omit" },
      { url: `${BASE}/me`, method: "GET", headers: { authorization: "Account T-A" }, body: undefined, credentials: "omit" },
      { url: `${BASE}/logout`, method: "POST", headers: { authorization: "Account T-A" }, body: undefined, credentials: "omit" },
    ]);
  });

  it("fails with network when no answer comes, also after the time-out, leaving the state", async () => {
    const m = await load();
    m.setAccountState({ token: "T-A", me: null });
    fakeService("network error", "hang");
    await expect(m.accountRequest("/me", { auth: true })).rejects.toMatchObject({ key: "AccountStrings.failure.network" });
    vi.useFakeTimers();
    const hung = m.accountRequest("/sync", { auth: true, body: { items: [] } });
    const settled = expect(hung).rejects.toMatchObject({ key: "AccountStrings.failure.network" });
    await vi.advanceTimersByTimeAsync(SERVICE_TIMEOUT_MS);
    await settled;
    expect(m.getAccountState().token).toBe("T-A");
  });

  it("fails plainly (shown as other) on a 2xx that is no JSON", async () => {
    const m = await load();
    fakeService({ status: 200, raw: "{ not json" });
    const failure = m.accountRequest("/code", { body: {} });
    await expect(failure).rejects.not.toBeInstanceOf(m.AccountError);
    expect(m.failureKeyOf(await failure.catch((e: unknown) => e))).toBe("AccountStrings.failure.other");
  });
});

describe("sign-in state in a plain browser", () => {
  it.each([
    ["no key", null, null],
    ["no JSON", "{token", null],
    ["empty token", '{"token":"","cachedAt":"x"}', null],
    ["no token", '{"cachedAt":"x"}', null],
    ["a token", '{"token":"T-A","cachedAt":"x"}', "T-A"],
  ])("loads %s as token %s", async (_, text, token) => {
    if (text !== null) localStorage.setItem("tidewell.account.v1", text);
    const m = await load();
    expect(m.loadAccountState()).toMatchObject({ token, me: null });
  });

  it("keeps {token, cachedAt} while signed in and removes it at sign-out, even when /logout fails", async () => {
    const m = await load();
    const { sent } = fakeService({ status: 200, body: ACCOUNT }, "network error");
    await m.accountApi.login("ann@example.com", "a fine password", "", "en");
    expect(m.getAccountState()).toMatchObject({ token: "T-A", me: ACCOUNT.account, keptIn: "local-storage" });
    expect(stored()).toEqual({ token: "T-A", cachedAt: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/) });
    expect(Object.keys(JSON.parse(sent[0]!.body!) as object)).toEqual([
      "email", "password", "code", "locale", "device_key", "device_name", "platform",
    ]);
    await m.accountApi.signOut();
    expect(m.getAccountState()).toEqual(m.SIGNED_OUT);
    expect(stored()).toBeNull();
    expect(sent[1]).toMatchObject({ url: `${BASE}/logout`, method: "POST", headers: { authorization: "Account T-A" } });
  });

  it("a failed login leaves the state as it was", async () => {
    const m = await load();
    fakeService({ status: 401, body: { detail: "invalid_credentials" } });
    m.setAccountState({ token: "T-OLD", me: null });
    await expect(m.accountApi.login("a@b.c", "x", "", "en")).rejects.toMatchObject({
      key: "AccountStrings.failure.invalidCredentials",
    });
    expect(m.getAccountState().token).toBe("T-OLD");
  });

  it("sends one device key at every sign-in, and an empty one while storage refuses", async () => {
    const m = await load();
    const { sent } = fakeService({ status: 200, body: ACCOUNT }, { status: 200, body: ACCOUNT }, { status: 200, body: ACCOUNT });
    await m.accountApi.register("ann@example.com", "123456", "a fine password", "en");
    await m.accountApi.login("ann@example.com", "a fine password", "", "ja");
    const keys = sent.map((s) => (JSON.parse(s.body!) as { device_key: string }).device_key);
    expect(keys[0]).toMatch(/^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$/);
    expect(keys[1]).toBe(keys[0]);
    expect(JSON.parse(sent[0]!.body!)).toMatchObject({ device_name: "Browser", platform: "linux" });

    localStorage.removeItem("tidewell.device.v1");
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    await m.accountApi.login("ann@example.com", "a fine password", "", "en");
    expect(JSON.parse(sent[2]!.body!)).toMatchObject({ device_key: "" });
  });
});

describe("late answers", () => {
  it("refresh writes the profile back only while its token is current", async () => {
    const m = await load();
    const service = fakeService();
    m.setAccountState({ token: "T-A", me: null });
    const afterSignOut = m.accountApi.refresh();
    const signedOut = m.accountApi.signOut();
    service.answer({ status: 200, body: { email: "ann@example.com" } }); // the /me
    service.answer({ status: 200, body: {} }); // the /logout
    await Promise.all([afterSignOut, signedOut]);
    expect(m.getAccountState()).toEqual(m.SIGNED_OUT);

    m.setAccountState({ token: "T-A", me: null });
    const afterSwitch = m.accountApi.refresh();
    m.setAccountState({ token: "T-B", me: { email: "bo@example.com" } });
    service.answer({ status: 200, body: { email: "ann@example.com" } });
    await afterSwitch;
    expect(m.getAccountState()).toMatchObject({ token: "T-B", me: { email: "bo@example.com" } });
  });

  it("a late 401 of an old token does not sign out a newer sign-in", async () => {
    const m = await load();
    const service = fakeService();
    m.setAccountState({ token: "T-A", me: null });
    const old = m.accountRequest("/sync?since=0", { auth: true });
    m.setAccountState({ token: "T-B", me: null });
    service.answer({ status: 401, body: { detail: "unauthorized" } });
    await expect(old).rejects.toMatchObject({ key: "AccountStrings.failure.unauthorized" });
    expect(m.getAccountState().token).toBe("T-B");
  });

  it("refresh sends nothing while signed out and keeps the profile when the service is unreachable", async () => {
    const m = await load();
    const { sent } = fakeService("network error", { status: 200, body: { email: "new@example.com" } });
    await m.accountApi.refresh();
    expect(sent).toEqual([]);
    m.setAccountState({ token: "T-A", me: { email: "old@example.com" } });
    await m.accountApi.refresh();
    expect(m.accountApi.current()).toEqual({ email: "old@example.com" });
    await m.accountApi.refresh();
    expect(m.accountApi.current()).toEqual({ email: "new@example.com" });
  });
});

describe("inside the desktop host", () => {
  it("keeps the token in the secret store and only a marker in local storage", async () => {
    const calls = installHost({});
    const m = await load();
    const { sent } = fakeService({ status: 200, body: ACCOUNT }, { status: 200, body: {} });
    await m.accountApi.login("ann@example.com", "a fine password", "", "en");
    await flush();
    // The platform's fixed name: the machine's own name never leaves it.
    expect(JSON.parse(sent[0]!.body!)).toMatchObject({ device_name: "Linux", platform: "linux" });
    expect(calls.map(([command]) => command)).not.toContain("plugin:os|hostname");
    expect(calls).toContainEqual(["plugin:secret|set", { token: "T-A" }]);
    expect(stored()).toEqual({ cachedAt: expect.any(String), tokenIn: "secret-store" });
    expect(localStorage.getItem("tidewell.account.v1")).not.toContain("T-A");
    expect(m.getAccountState().keptIn).toBe("secret-store");

    await m.accountApi.signOut();
    await flush();
    expect(calls.at(-1)).toEqual(["plugin:secret|delete", {}]);
    expect(stored()).toBeNull();
  });

  it.each([
    ["the stored token", "T-A", { token: "T-A", keptIn: "secret-store" }, true],
    ["no item: signed out, marker removed", null, { token: null }, false],
    ["a store that cannot answer: signed out for this run", new Error("secret store unavailable: no bus"), { token: null }, true],
  ])("restores %s", async (_, answer, state, markerStays) => {
    installHost({ "plugin:secret|get": answer });
    localStorage.setItem("tidewell.account.v1", '{"cachedAt":"x","tokenIn":"secret-store"}');
    const m = await load();
    expect(m.getAccountState()).toMatchObject({ token: null, restoring: true });
    await m.restoreAccountToken();
    expect(m.getAccountState()).toMatchObject({ ...state, restoring: false });
    expect(stored() !== null).toBe(markerStays);
  });

  it("keeps the token in memory for this run when the secret store refuses", async () => {
    installHost({ "plugin:secret|set": new Error("secret store unavailable: locked") });
    const m = await load();
    fakeService({ status: 200, body: ACCOUNT });
    await m.accountApi.login("ann@example.com", "a fine password", "", "en");
    await flush();
    expect(m.getAccountState()).toMatchObject({ token: "T-A", keptIn: "memory" });
    expect(stored()).toBeNull();
  });

  it("a 401 deletes the secret-store item", async () => {
    const calls = installHost({});
    const m = await load();
    m.setAccountState({ token: "T-A", me: null });
    fakeService({ status: 401, body: { detail: "unauthorized" } });
    await expect(m.accountApi.refresh()).rejects.toMatchObject({ key: "AccountStrings.failure.unauthorized" });
    await flush();
    expect(calls.map(([c]) => c)).toEqual(["plugin:secret|set", "plugin:secret|delete"]);
  });
});
