// @vitest-environment node
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { HOLIDAY_SNAPSHOT, builtInHolidays } from "../builtInHolidays";
import { newerHolidayDataset } from "../storedHolidays";
import { SERVICE_HOLIDAYS_PATH, serviceHolidayJson } from "./serviceHolidayCopy";

const committed = readFileSync(fileURLToPath(new URL(`../../../${SERVICE_HOLIDAYS_PATH}`, import.meta.url)), "utf8");

describe("the service's default holiday dataset", () => {
  it("is the snapshot but for a higher version", () => {
    const copy = JSON.parse(committed);
    expect({ ...copy, version: HOLIDAY_SNAPSHOT.version }).toEqual(HOLIDAY_SNAPSHOT);
    expect(copy.version).toBe(6);
  });

  it("is what the export writes (run generate/exportServiceHolidays.ts after changing the snapshot)", () => {
    expect(committed).toBe(serviceHolidayJson());
  });

  it("replaces the snapshot in a program that downloads it", () => {
    expect(newerHolidayDataset(builtInHolidays, JSON.parse(committed)).version).toBe(6);
  });
});
