// The journeys' browser, service and built page, for the browser benchmarks in this folder.
import { defineConfig } from "@playwright/test";
import journeys from "../tests/e2e/playwright.config";

export default defineConfig({
  ...journeys,
  testDir: ".",
  testMatch: "*Bench.ts",
  testIgnore: ["scheduleBench.ts", "skyCardBench.ts"],
  workers: 1,
  fullyParallel: false,
});
