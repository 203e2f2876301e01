// Builds the page for the journeys with the journeys' service address baked in.
import { build } from "vite";
import path from "node:path";
import { E2E_SERVICE_URL, e2ePaths } from "./e2e-env.mjs";

const root = e2ePaths.root;
process.env.TIDEWELL_SERVICE_URL = E2E_SERVICE_URL;
await build({
  configFile: path.join(root, "vite.config.ts"),
  logLevel: "warn",
  build: { outDir: e2ePaths.page, emptyOutDir: true },
});
