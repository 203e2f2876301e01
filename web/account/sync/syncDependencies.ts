/** What a sync run needs from the program: the stores, the account and the service. */
import type { CatalogKey } from "../../words/catalog";
import type { RecordStore } from "../../schedule/recordStore";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import type { SyncBaselineStore } from "./syncBaseline";
import type { SyncKind } from "./syncRecords";
import type { SyncShadowStore } from "./syncShadowDatabase";

export interface SyncAccount {
  signedIn(): boolean;
  /** The signed-in profile, null until loaded. */
  current(): { readonly email?: unknown } | null;
  refresh(): Promise<void>;
}

export interface SyncDependencies {
  readonly events: RecordStore<ScheduleEvent>;
  readonly reminders: RecordStore<ReminderRule>;
  /** Where the shadow is kept between runs. */
  readonly shadow: SyncShadowStore;
  /** What the device knows of its last completed run without the shadow, in local storage. */
  readonly baseline: SyncBaselineStore;
  readonly account: SyncAccount;
  /** One authenticated JSON request; fails with an error whose `key` names the failure. */
  request(path: string, options: { body?: unknown; method?: string }): Promise<unknown>;
  /** The failure key of any error of `request` or of the run. */
  failureKeyOf(error: unknown): CatalogKey;
  /** True when the service refused one item for good (an invalid or too large record). */
  isRefusedItem(error: unknown): boolean;
  /** Whether a kind's stored list could not be read whole (its records may only look deleted). */
  isDegraded(kind: SyncKind): boolean;
  readonly deviceZone: string;
  now(): number;
}
