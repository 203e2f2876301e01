/**
 * The account client against the real stand-in service: each side checks the
 * other's wire format (they share no code). Starts the built
 * tidewell-service on a free port with a temporary database and its test
 * hooks; the client's requests to the build's service address are sent there.
 */
import { spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { hostname, tmpdir } from "node:os";
import { join } from "node:path";
import { BRIDGE_GLOBAL } from "../desktop/hostBridge";

const SERVICE_BINARY = join(process.cwd(), "build/service/tidewell-service");
const realFetch = globalThis.fetch;

let service: ChildProcess;
let base = "";
let dir = "";

async function startService(): Promise<string> {
  if (!existsSync(SERVICE_BINARY)) throw new Error(`${SERVICE_BINARY} is missing: build first (scripts/build)`);
  dir = mkdtempSync(join(tmpdir(), "tidewell-contract-"));
  service = spawn(SERVICE_BINARY, ["--port", "0", "--db", join(dir, "accounts.sqlite"), "--data", dir, "--test-hooks"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  return new Promise((resolve, reject) => {
    let seen = "";
    service.stdout!.on("data", (chunk: Buffer) => {
      seen += chunk.toString();
      const listening = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(seen);
      if (listening) resolve(listening[1]!);
    });
    service.on("exit", (code) => reject(new Error(`tidewell-service ended with ${code}: ${seen}`)));
  });
}

async function hook(path: string, init?: RequestInit): Promise<unknown> {
  const answer = await realFetch(`${base}${path}`, init);
  return answer.status === 204 ? null : answer.json();
}

const lastCode = async (email: string) => {
  const mail = (await hook(`/_test/mail?email=${encodeURIComponent(email)}`)) as { code: string | null }[];
  return mail.filter((m) => m.code !== null).at(-1)?.code ?? "";
};

beforeAll(async () => {
  base = await startService();
  vi.stubGlobal("fetch", (url: string, init?: RequestInit) => realFetch(url.replace(__SERVICE_URL__, base), init));
}, 20_000);

afterAll(() => {
  vi.unstubAllGlobals();
  service?.kill();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

test("register, a second device, refresh, sync, sign-out and a garbled answer", async () => {
  const { accountApi } = await import("./accountApi");
  const { accountRequest, requestWithToken } = await import("./accountRequest");
  const { getAccountState } = await import("./accountState");
  const { failureKeyOf } = await import("./accountError");
  const email = `contract-${Date.now()}@example.com`;
  const password = "a long and fine password";

  await accountApi.sendCode(`  ${email.toUpperCase()} `, "register", "en");
  await accountApi.register(email, await lastCode(email), password, "en");
  expect(getAccountState()).toMatchObject({ me: { email } });
  const firstToken = getAccountState().token!;
  expect(firstToken).toMatch(/^[0-9a-f]{64}$/);

  // Another installation (another device key) must give a mailed code.
  localStorage.setItem("tidewell.device.v1", "SECOND-DEVICE");
  const refused = await accountApi.login(email, password, "", "ja").catch(failureKeyOf);
  expect(refused).toBe("AccountStrings.failure.codeRequired");
  await accountApi.login(email, password, await lastCode(email), "ja");
  const secondToken = getAccountState().token!;
  expect(secondToken).not.toBe(firstToken);
  const account = (await hook(`/_test/account?email=${encodeURIComponent(email)}`)) as {
    devices: { device_key: string; device_name: string; platform: string }[];
  };
  expect(account.devices.map((d) => d.device_key)).toContain("SECOND-DEVICE");
  expect(account.devices[0]).toMatchObject({ device_name: "Browser", platform: "linux" });

  await accountApi.refresh();
  expect(accountApi.current()).toMatchObject({ email });

  // The sync contract as the sync engine will use it.
  const pushed = (await accountRequest("/sync", {
    auth: true,
    body: { items: [{ kind: "event", id: "E-1", fields: { title: { v: "Tea", t: 5 } } }] },
  })) as { items: unknown[] };
  expect(pushed.items).toEqual([
    { kind: "event", id: "E-1", fields: { title: { v: "Tea", t: 5 } }, seq: 1, deleted: false },
  ]);
  expect(await accountRequest("/sync?since=0", { auth: true })).toEqual({ items: pushed.items, cursor: 1, more: false, resync: false });
  const badPush = await accountRequest("/sync", { auth: true, body: { items: [{ kind: "note", id: "x", fields: {} }] } })
    .catch(failureKeyOf);
  expect(badPush).toBe("AccountStrings.failure.other");

  // A garbled 200: shown as "other", and nobody is signed out.
  await hook("/_test/faults", {
    method: "POST",
    body: JSON.stringify({ path: "/api/v1/account/me", garbage: true, email, times: 1 }),
  });
  expect(await accountApi.refresh().catch(failureKeyOf)).toBe("AccountStrings.failure.other");
  expect(accountApi.signedIn()).toBe(true);

  await accountApi.signOut();
  expect(accountApi.signedIn()).toBe(false);
  const afterSignOut = await requestWithToken("/me", { auth: true }, secondToken).catch(failureKeyOf);
  expect(afterSignOut).toBe("AccountStrings.failure.unauthorized");
  // The first device's session is untouched.
  expect(await requestWithToken("/me", { auth: true }, firstToken)).toMatchObject({ email });
}, 30_000);

test("a desktop sign-in names the device Linux: the machine's own name is neither sent nor stored", async () => {
  const commands: string[] = [];
  // The host's bridge, present when the modules load, as in the desktop host.
  Object.assign(globalThis, {
    [BRIDGE_GLOBAL]: {
      invoke: async (command: string) => (commands.push(command), null),
      transformCallback: () => 1,
      unregisterCallback: () => {},
      runCallback: () => {},
    },
  });
  try {
    vi.resetModules();
    const { accountApi } = await import("./accountApi");
    const email = `desktop-${Date.now()}@example.com`;
    await accountApi.sendCode(email, "register", "en");
    await accountApi.register(email, await lastCode(email), "a long and fine password", "en");
    await accountApi.refresh();
    const me = accountApi.current() as { devices: { device_name: string; platform: string }[] };
    expect(me.devices).toEqual([expect.objectContaining({ device_name: "Linux", platform: "linux" })]);
    const stored = JSON.stringify(await hook(`/_test/account?email=${encodeURIComponent(email)}`));
    expect(stored).not.toContain(JSON.stringify(hostname()));
    expect(commands).not.toContain("plugin:os|hostname");
  } finally {
    delete (globalThis as Record<string, unknown>)[BRIDGE_GLOBAL];
  }
}, 30_000);
