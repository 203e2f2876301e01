/** The program's one sync engine, wired to the stores and the account client. */
import { deviceTimeZone } from "../../astronomy/timeZones";
import { unreadableKey } from "../../schedule/recordStore";
import { EVENTS_KEY, REMINDERS_KEY, eventStore, reminderStore } from "../../schedule/stores";
import { accountApi } from "../accountApi";
import { AccountError, failureKeyOf } from "../accountError";
import type { CatalogKey } from "../../words/catalog";
import { accountRequest } from "../accountRequest";
import { createSyncBaselineStore } from "./syncBaseline";
import { createSyncEngine } from "./syncEngine";
import { syncShadowStore } from "./syncShadowDatabase";
import { readStoredString } from "./syncStorage";

// Read once: events without a zone are sent in the zone the program started in.
const PAGE_TIME_ZONE = deviceTimeZone();

/** Details with which the service refuses one record for good, whatever else the batch holds. */
const REFUSED_ITEM_DETAILS = new Set(["invalid_request", "item_too_large"]);

export const syncEngine = createSyncEngine({
  events: eventStore,
  reminders: reminderStore,
  shadow: syncShadowStore,
  baseline: createSyncBaselineStore(),
  account: accountApi,
  request: (path, options) => accountRequest(path, { ...options, auth: true }),
  // The account client's keys are all catalog keys (the catalog's tests hold every failure name).
  failureKeyOf: (error) => failureKeyOf(error) as CatalogKey,
  isRefusedItem: (error) => error instanceof AccountError && REFUSED_ITEM_DETAILS.has(error.detail ?? ""),
  isDegraded: (kind) => {
    const [store, key] = kind === "event" ? [eventStore, EVENTS_KEY] : [reminderStore, REMINDERS_KEY];
    return store.degraded || readStoredString(unreadableKey(key)) !== null;
  },
  deviceZone: PAGE_TIME_ZONE,
  now: () => Date.now(),
});

export const { runSync, setSyncEnabled } = syncEngine;
