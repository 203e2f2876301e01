/**
 * Writes service/data/holidays.json, the stand-in service's default holiday
 * dataset. Run from the repository root after changing the snapshot:
 *   npx vite-node web/holidays/generate/exportServiceHolidays.ts
 */
import { writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { SERVICE_HOLIDAYS_PATH, serviceHolidayJson } from "./serviceHolidayCopy";

const target = fileURLToPath(new URL(`../../../${SERVICE_HOLIDAYS_PATH}`, import.meta.url));
writeFileSync(target, serviceHolidayJson());
console.log(`wrote ${target}`);
