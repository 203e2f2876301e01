// Builds the page for the journeys with the journeys' service address baked in,
// after choosing that address: TIDEWELL_E2E_PORT, or a free loopback port.
import { build } from "vite";
import { mkdirSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import path from "node:path";

const freePort = () =>
  new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });

if (!process.env.TIDEWELL_E2E_PORT) process.env.TIDEWELL_E2E_PORT = String(await freePort());
const { E2E_PORT, E2E_SERVICE_URL, e2ePaths } = await import("./e2e-env.mjs");
mkdirSync(path.dirname(e2ePaths.port), { recursive: true });
writeFileSync(e2ePaths.port, String(E2E_PORT));

process.env.TIDEWELL_SERVICE_URL = E2E_SERVICE_URL;
await build({
  configFile: path.join(e2ePaths.root, "vite.config.ts"),
  // The journeys' build also carries the store hooks of web/main.tsx.
  mode: "e2e",
  logLevel: "warn",
  build: { outDir: e2ePaths.page, emptyOutDir: true },
});
