/**
 * What every journey starts from: a fresh profile (Playwright's new browser
 * context), the clock fixed at `now`, the time zone, locale and viewport of
 * the config or of `test.use`, optionally a stored settings record, and
 * optionally the fake desktop host.
 */
import { test as base } from "@playwright/test";
import { SETTINGS_KEY } from "../../web/settings/appSettings";
import { installFakeHost, type FakeHost, type FakeHostOptions } from "./fakeHost";

export { expect } from "@playwright/test";

export interface JourneyOptions {
  /** The instant the page's clock shows for the whole journey. */
  readonly now: string;
  /**
   * "fixed": the date stands still while timers run as usual; "controlled":
   * timers are faked too, and the journey moves time with page.clock.
   */
  readonly clockMode: "fixed" | "controlled";
  /** A settings record to find in storage at first start (left alone after it was written). */
  readonly storedSettings: Readonly<Record<string, unknown>> | null;
  /** The fake desktop host's options, or null for a plain browser. */
  readonly hostBridge: FakeHostOptions | null;
}

export const test = base.extend<JourneyOptions & { host: FakeHost | null }>({
  now: ["2026-03-15T09:30:00+08:00", { option: true }],
  clockMode: ["fixed", { option: true }],
  storedSettings: [null, { option: true }],
  hostBridge: [null, { option: true }],

  // Automatic, so the bridge is in the page whenever a journey asks for the desktop.
  host: [
    async ({ page, hostBridge }, use) => {
      await use(hostBridge ? await installFakeHost(page, hostBridge) : null);
    },
    { auto: true },
  ],

  page: async ({ page, now, clockMode, storedSettings }, use) => {
    if (clockMode === "fixed") await page.clock.setFixedTime(now);
    else await page.clock.install({ time: now });
    if (storedSettings) {
      await page.addInitScript(
        ({ key, value }) => {
          if (localStorage.getItem(key) === null) localStorage.setItem(key, value);
        },
        { key: SETTINGS_KEY, value: JSON.stringify(storedSettings) },
      );
    }
    await use(page);
  },
});
