import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import path from "node:path";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const build = path.join(root, "build");

export const e2ePaths = {
  root,
  page: path.join(build, "e2e-dist"),
  /** The port that build-page.mjs chose, for the config and its workers. */
  port: path.join(build, "e2e-port"),
  service: path.join(build, "service", "tidewell-service"),
  data: path.join(build, "service-data"),
  results: path.join(build, "e2e-results"),
};

/**
 * The journeys' service port: TIDEWELL_E2E_PORT when set (checkouts testing
 * side by side each pin their own), otherwise the free loopback port that
 * build-page.mjs found and baked into the page.
 */
function journeyPort() {
  if (process.env.TIDEWELL_E2E_PORT) return Number(process.env.TIDEWELL_E2E_PORT);
  try {
    return Number(readFileSync(e2ePaths.port, "utf8"));
  } catch {
    throw new Error(`No journey port: run tests/e2e/build-page.mjs first or set TIDEWELL_E2E_PORT`);
  }
}

export const E2E_PORT = journeyPort();
export const E2E_SERVICE_URL = `http://127.0.0.1:${E2E_PORT}`;
