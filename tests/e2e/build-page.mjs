// Builds the page for the journeys with the journeys' service address baked in.
import { build } from "vite";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
process.env.TIDEWELL_SERVICE_URL = "http://127.0.0.1:18792";
await build({
  configFile: path.join(root, "vite.config.ts"),
  logLevel: "warn",
  build: { outDir: path.join(root, "build", "e2e-dist"), emptyOutDir: true },
});
