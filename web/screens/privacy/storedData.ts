/**
 * What the program keeps besides events, reminders and preferences, read from
 * storage for the privacy inventory: each kind only when it exists.
 */
// The account key exists only while signed in (the token itself may live in the system keyring).
import { ACCOUNT_KEY } from "../../account/accountState";
import { DEVICE_KEY } from "../../account/deviceInfo";
import { SYNC_ENABLED_KEY, readStoredString, writeStoredString } from "../../account/sync/syncStorage";
import { HOLIDAYS_KEY } from "../../holidays/storedHolidays";
import { unreadableKey } from "../../schedule/recordStore";
import { EVENTS_KEY, REMINDERS_KEY } from "../../schedule/stores";
import { FIRED_NOTIFICATIONS_KEY } from "../../schedule/notifications/firedKeys";


export type StoredKind = "signIn" | "syncCopy" | "cloudBackup" | "notificationLog" | "calendarData" | "deviceKey" | "unreadable";

const has = (key: string) => readStoredString(key) !== null;

/** What the caller read of sync from the indexed database and the engine. */
export interface SyncHolding {
  /** The account of the stored sync shadow; null when none is stored. */
  readonly shadowOwner: string | null;
  /** The account this device synced with: the shadow's, or with the shadow lost, its last run's. */
  readonly syncedAccount: string | null;
}

/** The kinds present now, in the order the inventory lists them. */
export function storedKinds({ shadowOwner, syncedAccount }: SyncHolding): StoredKind[] {
  const present: [StoredKind, boolean][] = [
    ["signIn", has(ACCOUNT_KEY)],
    ["syncCopy", shadowOwner !== null],
    // Turning sync off or signing out removes nothing from the service: the
    // copies stay listed while this device knows an account it synced with.
    ["cloudBackup", syncedAccount !== null || (readStoredString(SYNC_ENABLED_KEY) === "1" && has(ACCOUNT_KEY))],
    ["notificationLog", has(FIRED_NOTIFICATIONS_KEY)],
    ["calendarData", has(HOLIDAYS_KEY)],
    ["deviceKey", has(DEVICE_KEY)],
    ["unreadable", has(unreadableKey(EVENTS_KEY)) || has(unreadableKey(REMINDERS_KEY))],
  ];
  return present.filter(([, shown]) => shown).map(([kind]) => kind);
}

/** Drops the copies kept aside of lists that could not be read; sync stops holding deletions from the next start. */
export function discardUnreadableCopies(): void {
  writeStoredString(unreadableKey(EVENTS_KEY), null);
  writeStoredString(unreadableKey(REMINDERS_KEY), null);
}
