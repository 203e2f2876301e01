/**
 * Writes web/astronomy/astroTableData.ts, the built-in sky-event table.
 * Run from the repository root:  npx vite-node web/astronomy/generate/generateAstroTable.ts
 */
import { writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { astroTableModule } from "./astroTableModule";
import { astroTableJson } from "./skyEvents";

const target = fileURLToPath(new URL("../astroTableData.ts", import.meta.url));
writeFileSync(target, astroTableModule(astroTableJson()));
console.log(`wrote ${target}`);
