// Builds the front end for a host that carries a driver: the real page with
// the given service address, plus the driver script loaded after the page's
// own (the share host's driver; the start bench's observer).
// Usage: node build-page.mjs <driver.js> <out dir>   (TIDEWELL_SERVICE_URL set)
import { build } from "vite";
import { copyFileSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const [driver, outDir] = process.argv.slice(2);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
await build({
  configFile: path.join(root, "vite.config.ts"),
  logLevel: "warn",
  build: { outDir, emptyOutDir: true },
});
copyFileSync(driver, path.join(outDir, "driver.js"));
const index = path.join(outDir, "index.html");
const html = readFileSync(index, "utf8");
if (!html.includes("</head>")) throw new Error("no </head> in the built page");
writeFileSync(index, html.replace("</head>", '  <script type="module" src="/driver.js"></script>\n  </head>'));
