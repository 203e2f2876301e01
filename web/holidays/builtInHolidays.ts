/** The holiday data the program starts from when nothing newer is stored. */
import type { HolidayDataset } from "./holidayDataset";
import { HOLIDAY_SCHEMA } from "./holidayRegions";
import { acceptHolidayDataset } from "./holidayValidation";
import { HOLIDAY_SNAPSHOT } from "./snapshot";

export { HOLIDAY_SNAPSHOT };

/** What is left when the snapshot itself fails acceptance: no marks, rather than no program. */
const EMPTY_HOLIDAYS: HolidayDataset = {
  schema: HOLIDAY_SCHEMA,
  version: 0,
  generated_at: "",
  coverage: { from: 2026 },
  regions: {},
};

/** The snapshot once accepted; every other dataset is compared with it. */
export const builtInHolidays: HolidayDataset = acceptHolidayDataset(HOLIDAY_SNAPSHOT) ?? EMPTY_HOLIDAYS;
