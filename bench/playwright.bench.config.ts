// The journeys' browser, service and built page, for the browser benchmarks in this folder.
import { defineConfig } from "@playwright/test";
import journeys from "../tests/e2e/playwright.config";

export default defineConfig({
  ...journeys,
  testDir: ".",
  // Only the browser benches: the others are plain scripts run by vite-node.
  testMatch: "*.browserBench.ts",
  workers: 1,
  fullyParallel: false,
});
