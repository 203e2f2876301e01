/** The built-in holiday dataset, compiled into the front end. */
import type { HolidayDataset } from "../holidayDataset";
import { CA } from "./CA";
import { CN } from "./CN";
import { DE } from "./DE";
import { ES } from "./ES";
import { FR } from "./FR";
import { GB } from "./GB";
import { HK } from "./HK";
import { JP } from "./JP";
import { KR } from "./KR";
import { MO } from "./MO";
import { MY } from "./MY";
import { PT } from "./PT";
import { SG } from "./SG";
import { TW } from "./TW";
import { US } from "./US";

export const HOLIDAY_SNAPSHOT: HolidayDataset = {
  schema: 1,
  version: 5,
  generated_at: "2026-12-03T00:00:00Z",
  coverage: { from: 2026 },
  // In alphabetical order of the codes, like the service's datasets.
  regions: { CA, CN, DE, ES, FR, GB, HK, JP, KR, MO, MY, PT, SG, TW, US },
};
