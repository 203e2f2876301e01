/**
 * A service that loses what it held: a stand-in of these journeys' own,
 * started without --db (records in memory only) and restarted between two
 * runs, restored from an older copy of its database, or with one record of
 * its database damaged. The page's account
 * requests are carried to it; everything else goes to the journeys' shared
 * service.
 */
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import type { APIRequest, APIRequestContext, Browser, Page } from "@playwright/test";
import { E2E_SERVICE_URL, e2ePaths } from "./e2e-env.mjs";
import { test, expect } from "./fixtures";
import type { ScheduleEvent } from "../../web/schedule/scheduleEvent";
import {
  API,
  createAccount,
  event,
  eventId,
  expectSendsNothing,
  flat,
  newEmail,
  openDevice,
  openMore,
  serviceRecords,
  signInToken,
  statusLine,
  type Device,
} from "./syncJourney";

// Each device signs in (a password hash on the service) and each journey runs many syncs:
// on a busy machine that takes well over the default half-minute.
test.describe.configure({ timeout: 120_000 });

/** Starts the stand-in on `port` (0: any free one) and answers it with its address once it listens. */
function startService(port: number, extra: string[] = []): Promise<{ process: ChildProcess; url: string }> {
  const child = spawn(e2ePaths.service, ["--port", String(port), "--data", e2ePaths.data, "--test-hooks", ...extra], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  return new Promise((resolve, reject) => {
    let seen = "";
    child.stdout!.on("data", (chunk: Buffer) => {
      seen += chunk.toString();
      const listening = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(seen);
      if (listening) resolve({ process: child, url: listening[1]! });
    });
    child.on("exit", (code) => reject(new Error(`tidewell-service ended with ${code}: ${seen}`)));
  });
}

function stopService(child: ChildProcess): Promise<void> {
  return new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.once("exit", () => resolve());
    child.kill("SIGTERM");
  });
}

/**
 * The page's account requests go to `url` instead of the address built into
 * it; while the service is down (a profile refresh after a run may still be
 * on its way) they fail as a refused connection would.
 */
const routeAccountTo = (url: string) => (page: Page) =>
  page.route(`${E2E_SERVICE_URL}${API}/**`, async (route) => {
    let response;
    try {
      response = await route.fetch({ url: route.request().url().replace(E2E_SERVICE_URL, url) });
    } catch {
      return route.abort("connectionrefused");
    }
    await route.fulfill({ response });
  });

test("a restarted in-memory service: both devices converge with every record, and nothing is said", async ({ browser, playwright }) => {
  let service = await startService(0);
  const port = Number(new URL(service.url).port);
  const own = await playwright.request.newContext({ baseURL: service.url });
  try {
    const email = newEmail("restart");
    await createAccount(own, email);
    const open = (name: string) => openDevice(browser, own, email, name, { beforeOpen: routeAccountTo(service.url) });
    const a = await open("A");
    const b = await open("B");
    await a.setEvents([event(eventId(1), { title: "Tea" }), event(eventId(2), { title: "Walk" })]);
    await a.syncNow();
    await b.syncNow();
    expect((await b.events()).map((e) => e.title)).toEqual(["Tea", "Walk"]);

    await stopService(service.process);
    service = await startService(port);
    // Everything the service held is gone, the account too: it is made again and each device signs in anew.
    await createAccount(own, email);
    const signInAgain = async (device: Device, name: string) => {
      const token = await signInToken(own, email, `DEVICE-${name}-${email}`);
      await device.page.evaluate((token) => localStorage.setItem("tidewell.account.v1", JSON.stringify({ token })), token);
      await openMore(device.page);
      await expect(device.page.locator(".page .group .muted")).toHaveText(email);
      await expect(statusLine(device.page)).toHaveText(/^Last sync · /);
    };
    await signInAgain(a, "A");
    await signInAgain(b, "B");

    await a.setEvents([...(await a.events()), event(eventId(3), { title: "Swim" })]);
    await a.syncNow();
    await b.syncNow();
    await a.syncNow();
    const every = { [eventId(1)]: "Tea", [eventId(2)]: "Walk", [eventId(3)]: "Swim" };
    for (const device of [a, b]) {
      expect(Object.fromEntries((await device.events()).map((e) => [e.id, e.title]))).toEqual(every);
      await expect(statusLine(device.page)).toHaveText(/^Last sync · /);
    }
    const records = await serviceRecords(own, email);
    expect(Object.fromEntries(records.filter((r) => !r.deleted).map((r) => [r.id, flat(r).title]))).toEqual(every);
    await expectSendsNothing([a, b]);
  } finally {
    await own.dispose();
    await stopService(service.process);
  }
});

/** The database file with its logs, as a backup copies it and a restore puts it back. */
function copyDatabase(from: string, to: string): void {
  for (const side of ["", "-wal", "-shm"]) {
    rmSync(to + side, { force: true });
    if (existsSync(from + side)) copyFileSync(from + side, to + side);
  }
}

/** What a journey on a stand-in with a database file of its own works with. */
interface StoredService {
  readonly db: string;
  readonly folder: string;
  readonly own: APIRequestContext;
  readonly email: string;
  /** A device of the account whose account requests go to this service. */
  open(name: string): Promise<Device>;
  /** Stops the service, does what an operator would to its files meanwhile, and starts it on the same port. */
  restart(whileStopped: () => void): Promise<void>;
}

/** Runs `journey` on a stand-in with its database in a fresh folder and an account made there; removes both after. */
async function withStoredService(browser: Browser, requests: APIRequest, tag: string, journey: (service: StoredService) => Promise<void>) {
  const folder = mkdtempSync(path.join(tmpdir(), `tidewell-${tag}-`));
  const db = path.join(folder, "accounts.db");
  let service = await startService(0, ["--db", db]);
  const port = Number(new URL(service.url).port);
  const own = await requests.newContext({ baseURL: service.url });
  try {
    const email = newEmail(tag);
    await createAccount(own, email);
    await journey({
      db, folder, own, email,
      open: (name) => openDevice(browser, own, email, name, { beforeOpen: routeAccountTo(service.url) }),
      async restart(whileStopped) {
        await stopService(service.process);
        whileStopped();
        service = await startService(port, ["--db", db]);
      },
    });
  } finally {
    await own.dispose();
    await stopService(service.process);
    rmSync(folder, { recursive: true, force: true });
  }
}

test("restored from an older copy and synced first by a new device: every device and the service end with every record", ({ browser, playwright }) =>
  withStoredService(browser, playwright.request, "restore", async ({ db, folder, own, email, open, restart }) => {
    const older = path.join(folder, "older.db");
    const titled = (n: number, title: string) => event(eventId(n), { title });
    const add = async (device: Device, events: ScheduleEvent[]) => device.setEvents([...(await device.events()), ...events]);
    const a = await open("A");
    const b = await open("B");
    await add(a, [titled(1, "P1"), titled(2, "P2")]);
    await a.syncNow();
    await b.syncNow();

    await restart(() => copyDatabase(db, older));
    await add(a, [titled(3, "LOST1"), titled(4, "LOST2")]);
    await a.syncNow();
    await b.syncNow();
    expect((await b.events()).map((e) => e.title)).toEqual(["P1", "P2", "LOST1", "LOST2"]);

    // The service's counter is back at 2; a new installation's records take 3, 4 and 5.
    await restart(() => copyDatabase(older, db));
    const d = await open("D");
    await add(d, [titled(5, "N1"), titled(6, "N2"), titled(7, "N3")]);
    await d.syncNow();
    for (const device of [a, b, d, a, b, d]) await device.syncNow();

    const every = ["LOST1", "LOST2", "N1", "N2", "N3", "P1", "P2"];
    for (const device of [a, b, d]) {
      expect((await device.events()).map((e) => e.title).sort()).toEqual(every);
      await expect(statusLine(device.page)).toHaveText(/^Last sync · /);
    }
    const records = await serviceRecords(own, email);
    expect(records.filter((r) => !r.deleted).map((r) => flat(r).title).sort()).toEqual(every);
    await expectSendsNothing([a, b, d]);
  }));

test("a record damaged in the service's database: the others still arrive, and a device that holds it sends it back whole", ({ browser, playwright }) =>
  withStoredService(browser, playwright.request, "damage", async ({ db, own, email, open, restart }) => {
    const a = await open("A");
    const b = await open("B");
    await a.setEvents([event(eventId(1), { title: "One" }), event(eventId(2), { title: "Two", notes: "green tea" }), event(eventId(3), { title: "Three" })]);
    await a.syncNow();
    await b.syncNow();

    // Record 2 now holds record 3's sealed value, which opens for no other row.
    const damage = `UPDATE records SET fields = (SELECT fields FROM records WHERE id = '${eventId(3)}') WHERE id = '${eventId(2)}'`;
    await restart(() =>
      execFileSync("/usr/bin/python3", ["-c", "import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute(sys.argv[2]); c.commit()", db, damage]),
    );

    const d = await open("D");
    expect((await d.events()).map((e) => e.title)).toEqual(["One", "Three"]);
    for (const device of [b, d, a, d]) await device.syncNow();
    for (const device of [a, b, d]) {
      expect((await device.events()).map((e) => [e.title, e.notes ?? null]).sort()).toEqual([["One", null], ["Three", null], ["Two", "green tea"]]);
      await expect(statusLine(device.page)).toHaveText(/^Last sync · /);
    }
    expect(flat((await serviceRecords(own, email)).find((r) => r.id === eventId(2)))).toMatchObject({ title: "Two", notes: "green tea" });
    await expectSendsNothing([a, b, d]);
  }));
