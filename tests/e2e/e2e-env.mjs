import { fileURLToPath } from "node:url";
import path from "node:path";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const build = path.join(root, "build");

// Not the default service port, so journeys never meet a service of `make run`;
// TIDEWELL_E2E_PORT moves it when several checkouts test side by side.
export const E2E_PORT = Number(process.env.TIDEWELL_E2E_PORT ?? 18792);
export const E2E_SERVICE_URL = `http://127.0.0.1:${E2E_PORT}`;

export const e2ePaths = {
  root,
  page: path.join(build, "e2e-dist"),
  service: path.join(build, "service", "tidewell-service"),
  data: path.join(build, "service-data"),
  results: path.join(build, "e2e-results"),
};
