/**
 * Shared steps of the account and sync journeys: accounts made through the
 * service's own requests (codes read from /_test/mail), pages that start
 * signed in as devices of one account, the account section's parts, and the
 * service's view of an account's records.
 */
import { expect, type APIRequestContext, type Browser, type Page } from "@playwright/test";
import type { ScheduleEvent } from "../../web/schedule/scheduleEvent";
import { settingsFor } from "./calendarJourney";

export const API = "/api/v1/account";
export const PASSWORD = "tides under the old bridge";

let made = 0;
/** An address no other journey uses (the service keeps accounts for its whole run). */
export const newEmail = (tag: string) => `${tag}-${process.pid}-${Date.now()}-${(made += 1)}@example.com`;

/** The last code mailed to the address. */
export async function mailedCode(request: APIRequestContext, email: string): Promise<string> {
  const mails = (await (await request.get(`/_test/mail?email=${encodeURIComponent(email)}`)).json()) as { kind: string; code?: string }[];
  const code = mails.filter((mail) => mail.kind === "code").at(-1)?.code;
  if (!code) throw new Error(`no code mailed to ${email}`);
  return code;
}

/** Registers the address and answers the registering client's token (the "third client"). */
export async function createAccount(request: APIRequestContext, email: string): Promise<string> {
  await request.post(`${API}/code`, { data: { email, purpose: "register", locale: "en" } });
  const code = await mailedCode(request, email);
  const answer = await request.post(`${API}/register`, {
    data: { email, code, password: PASSWORD, locale: "en", device_key: `RAW-${email}`, device_name: "raw", platform: "linux" },
  });
  expect(answer.ok()).toBe(true);
  return ((await answer.json()) as { token: string }).token;
}

/** A token for a device key, answering the new-device code as a user would. */
export async function signInToken(request: APIRequestContext, email: string, deviceKey: string): Promise<string> {
  const body = { email, password: PASSWORD, code: "", locale: "en", device_key: deviceKey, device_name: "journey", platform: "linux" };
  let answer = await request.post(`${API}/login`, { data: body });
  if (answer.status() === 403) answer = await request.post(`${API}/login`, { data: { ...body, code: await mailedCode(request, email) } });
  expect(answer.ok()).toBe(true);
  return ((await answer.json()) as { token: string }).token;
}

export interface ServiceRecord {
  readonly kind: string;
  readonly id: string;
  readonly seq: number;
  readonly deleted: boolean;
  readonly fields: Record<string, { v: unknown; t: number }>;
}

export async function serviceRecords(request: APIRequestContext, email: string): Promise<ServiceRecord[]> {
  const answer = await request.get(`/_test/account?email=${encodeURIComponent(email)}`);
  return ((await answer.json()) as { records: ServiceRecord[] }).records;
}

/** The third client's raw push. */
export async function rawPush(request: APIRequestContext, token: string, items: unknown[]) {
  const answer = await request.post(`${API}/sync`, { data: { items }, headers: { Authorization: `Account ${token}` } });
  expect(answer.ok()).toBe(true);
  return answer.json();
}

export const event = (id: string, fields: Partial<ScheduleEvent> = {}): ScheduleEvent => ({
  id,
  source: "local",
  title: id,
  start: "2025-03-05",
  end: "2025-03-05",
  recurrence: "none",
  excludedDates: [],
  repeatUntil: null,
  category: "personal",
  isAllDay: false,
  startMinutes: 540,
  endMinutes: 600,
  timeZoneID: "Asia/Taipei",
  alarmOffsetMinutes: null,
  ...fields,
});

/** An event's fields as the program sends them, all stamped `t`. */
export const stampedEvent = (id: string, t: number, fields: Partial<ScheduleEvent> = {}) => {
  const { id: _id, source: _source, ...rest } = event(id, { location: null, url: null, tagsRaw: null, colorToken: null, notes: null, ...fields });
  return Object.fromEntries(Object.entries(rest).map(([name, v]) => [name, { v: Array.isArray(v) ? (v.length ? v.join(",") : null) : v, t }]));
};

/** Event ids as the program makes them (upper-case UUIDs). */
export const eventId = (n: number) => `0A1B2C3D-4E5F-4061-8273-${String(n).padStart(12, "0")}`;

export interface Device {
  readonly page: Page;
  /** POST /sync requests this page has sent. */
  readonly posts: () => number;
  syncNow(): Promise<void>;
  events(): Promise<ScheduleEvent[]>;
  setEvents(events: ScheduleEvent[]): Promise<void>;
}

export const statusLine = (page: Page) => page.locator(".page .group span[role=status]");
export const syncNowButton = (page: Page) => page.getByRole("button", { name: "Sync now" });

export async function openMore(page: Page, label = "More"): Promise<void> {
  await page.goto("/");
  await page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name: label }).click();
}

/**
 * A browser context as one device of the account, signed in with its own
 * token and sync on; `stored` is written to local storage before the page
 * loads and `beforeOpen` may route its requests. With sync on, the run the
 * shell starts at once has ended when this answers. The page's clock stands still so that the
 * shell's timers (15 s after a change, every 15 minutes) never start a run in
 * the middle of a journey: each step brings the page's date up to the real
 * time instead, and a journey that needs a timer moves the clock itself.
 */
export async function openDevice(
  browser: Browser,
  request: APIRequestContext,
  email: string,
  name: string,
  { stored = {}, beforeOpen }: { stored?: Record<string, string>; beforeOpen?: (page: Page) => Promise<unknown> } = {},
): Promise<Device> {
  const context = await browser.newContext();
  const page = await context.newPage();
  // The clock runs from install until it is paused, so it is paused a little ahead of now.
  let pageTime = Date.now() + 10_000;
  await page.clock.install({ time: pageTime - 10_000 });
  await page.clock.pauseAt(pageTime);
  // Moves the page's date forward without firing its timers, so stamps follow the journey's steps.
  const catchUp = () => page.clock.setSystemTime((pageTime = Math.max(pageTime + 1, Date.now())));
  const deviceKey = `DEVICE-${name}-${email}`;
  const token = await signInToken(request, email, deviceKey);
  const seed: Record<string, string> = {
    "tidewell.settings.v1": JSON.stringify(settingsFor("en", "taiwan")),
    "tidewell.account.v1": JSON.stringify({ token, cachedAt: new Date().toISOString() }),
    "tidewell.device.v1": deviceKey,
    "tidewell.sync.enabled.v1": "1",
    ...stored,
  };
  await page.addInitScript((entries) => {
    if (sessionStorage.getItem("journey.seeded")) return;
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    sessionStorage.setItem("journey.seeded", "1");
  }, seed);
  let posts = 0;
  page.on("request", (sent) => {
    if (sent.method() === "POST" && sent.url().endsWith(`${API}/sync`)) posts += 1;
  });
  await beforeOpen?.(page);
  await openMore(page);
  await expect(page.locator(".page .group .muted")).toHaveText(email);
  if (seed["tidewell.sync.enabled.v1"] === "1") await expect(statusLine(page)).not.toHaveText(/Never|Syncing/);
  return {
    page,
    posts: () => posts,
    async syncNow() {
      await catchUp();
      const button = syncNowButton(page);
      await expect(button).toBeEnabled();
      await Promise.all([page.waitForResponse((answer) => answer.url().includes(`${API}/sync?since=`)), button.click()]);
      await expect(button).toBeEnabled();
    },
    events: () => page.evaluate(() => [...window.tidewellTest!.eventStore.get()]),
    async setEvents(events) {
      await catchUp();
      await page.evaluate((list) => window.tidewellTest!.eventStore.set(list), events);
    },
  };
}

/** Converged: one more run on each device sends nothing. */
export async function expectSendsNothing(devices: readonly Device[]): Promise<void> {
  for (const device of devices) {
    const posts = device.posts();
    await device.syncNow();
    expect(device.posts()).toBe(posts);
  }
}

/** The fields of a service record as flat values. */
export const flat = (record: ServiceRecord | undefined) =>
  Object.fromEntries(Object.entries(record?.fields ?? {}).map(([name, entry]) => [name, entry.v]));
