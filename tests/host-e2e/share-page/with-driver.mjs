// A built front end with a driver script for a host that carries one (the
// share host's driver; the start bench's observer): a copy of the page Vite
// built once, with the driver loaded after the page's own script.
// Usage: node with-driver.mjs <built page dir> <driver.js> <out dir>
import { copyFileSync, cpSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";

const [page, driver, outDir] = process.argv.slice(2);
rmSync(outDir, { recursive: true, force: true });
cpSync(page, outDir, { recursive: true });
copyFileSync(driver, path.join(outDir, "driver.js"));
const index = path.join(outDir, "index.html");
const html = readFileSync(index, "utf8");
if (!html.includes("</head>")) throw new Error("no </head> in the built page");
writeFileSync(index, html.replace("</head>", '  <script type="module" src="/driver.js"></script>\n  </head>'));
