import { defineConfig } from "@playwright/test";
import { E2E_PORT, E2E_SERVICE_URL, e2ePaths } from "./e2e-env.mjs";

// Journeys run in Debian's Chromium against the built page, which the stand-in
// service serves together with its data on a port of its own. Each journey
// gets a fresh browser context (a fresh profile: empty local storage and
// database); fixtures.ts adds the clock, stored settings and the fake host.
export default defineConfig({
  testDir: ".",
  testMatch: "*.spec.ts",
  outputDir: e2ePaths.results,
  fullyParallel: true,
  workers: 4,
  retries: 0,
  reporter: [["list"]],
  use: {
    baseURL: E2E_SERVICE_URL,
    // Pinned so no journey depends on the machine it runs on; journeys override per test.
    locale: "en-US",
    timezoneId: "Asia/Taipei",
    viewport: { width: 1100, height: 760 },
    colorScheme: "light",
    // Kept under build/e2e-results for the failing journey.
    screenshot: "only-on-failure",
    launchOptions: {
      executablePath: "/usr/bin/chromium",
      args: [
        "--no-sandbox",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
      ],
    },
  },
  webServer: {
    command: `${e2ePaths.service} --port ${E2E_PORT} --web ${e2ePaths.page} --data ${e2ePaths.data} --test-hooks`,
    url: `${E2E_SERVICE_URL}/`,
    reuseExistingServer: false,
    timeout: 30_000,
  },
});
