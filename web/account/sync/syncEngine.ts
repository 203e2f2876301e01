/**
 * One sync run: push the device's changes in batches, pull what changed on
 * the service since the cursor, write the service's versions into the stores
 * and keep the shadow. Whatever fails, nothing the user did not do is
 * deleted, reverted or revived: records that cannot be taken in or sent are
 * quarantined (see SyncShadow.quarantine), deletions wait while a store could
 * not be read whole, and an edit made during a request is kept.
 *
 * A service that lost records (restored from an older copy, or a stand-in
 * that kept them in memory and restarted) must not leave the device believing
 * it holds them. The cursor is a checkpoint kept on both sides: the device
 * keeps the highest cursor it took in, the service the highest it answered
 * this device's key, and a pull asking from above that is answered with
 * "resync" true, whichever device has synced since. Besides, the device
 * notices on its own what the service could not answer had it kept everything
 * this device has seen up to its cursor: a pull whose cursor is below the one
 * asked with; a record numbered at or below the device's cursor that differs
 * from the shadow's copy of it; or a record equal to the shadow's copy under
 * another number than the one it came with (the service renumbers a record
 * only when it changes, and a record's stamps never return to an earlier
 * state, so only a record put back anew looks like that).
 * Either way the device takes nothing of that answer in, sends every record of
 * the shadow again as the service last sent it, with its own changes laid
 * over, and pulls from 0 (SyncShadow.resync keeps it doing so until one run
 * has finished it). Stamps are unchanged, so nothing newer on the service is
 * overwritten.
 *
 * The shadow lives in the indexed database, the records in local storage, and
 * the two can part. A device that finds no shadow of the account yet a
 * baseline of it (syncBaseline.ts: written beside the records at the end of
 * every completed run) has lost its base, not its past: it pulls everything,
 * rebuilds the shadow from it by the rules of syncRecovery.ts, pushes against
 * that and takes in the rest, so another device's later edit is not
 * overwritten and a record deleted here does not come back. A database that
 * cannot be opened or read ends the run before any request, and says so:
 * whatever went out without a shadow could overwrite or revive, run after run.
 */
import type { CatalogKey } from "../../words/catalog";
import type { SyncDependencies } from "./syncDependencies";
import { collectLocalSyncItems, localFieldsByKey, StoreWriteFailed } from "./syncLocalRecords";
import { withShadowRecords } from "./syncMerge";
import type { FieldEntry, FlatFields, LocalSyncItem } from "./syncRecords";
import { beginRun, collect, liftHoldsOfDeleted, pullPages, pushItems, pushSlices, saveShadow, syncWithoutShadow, type SyncRun } from "./syncRun";
import { syncState, updateSyncState } from "./syncState";
import { newSyncShadow, SYNC_ENABLED_KEY, writeStoredString } from "./syncStorage";

export { SYNC_PUSH_BATCH_SIZE } from "./syncRun";
export type { SyncAccount, SyncDependencies } from "./syncDependencies";

/** The failure keys of a run that went through but left records behind. */
export const NOT_APPLIED: CatalogKey = "AccountStrings.failure.notApplied";
export const NOT_SENT: CatalogKey = "AccountStrings.failure.notSent";
export const SAVE_FAILED: CatalogKey = "ScheduleStrings.saveFailed";
export const SHADOW_UNAVAILABLE: CatalogKey = "AccountStrings.failure.syncStorage";

export interface SyncEngine {
  runSync(): Promise<void>;
  setSyncEnabled(on: boolean): void;
  /** The user declined syncing to the newly signed-in account: the switch stays off. */
  dismissAccountChange(): void;
  collectLocalSyncItems(): LocalSyncItem[];
  localFieldsByKey(items: readonly LocalSyncItem[]): Map<string, FlatFields>;
  /** The e-mail of the account this device has synced with: its shadow's owner, or, with the shadow lost, its baseline's. */
  syncedAccount(): Promise<string | null>;
}

/** Consent given while no profile was at hand: it holds for the account the next run finds. */
const ANY_ACCOUNT = Symbol("any account");

export function createSyncEngine(deps: SyncDependencies): SyncEngine {
  // The account the user agreed to sync with, which may differ from the stored
  // shadow's owner until a run for it has stored its own shadow.
  let agreedAccount: string | typeof ANY_ACCOUNT | null = null;

  function setSyncEnabled(on: boolean): void {
    writeStoredString(SYNC_ENABLED_KEY, on ? "1" : null);
    const email = deps.account.current()?.email;
    agreedAccount = !on ? null : typeof email === "string" ? email : ANY_ACCOUNT;
    updateSyncState({ enabled: on, error: null, accountChanged: false });
    if (on) void runSync();
  }

  // A shadow lost with the database still leaves the account synced before.
  async function syncedAccount(): Promise<string | null> {
    return (await deps.shadow.owner()) ?? deps.baseline.read()?.accountEmail ?? null;
  }

  /** The e-mail of the account this run may sync with, or null when it must not run. */
  async function consentedAccount(): Promise<string | null> {
    let profile = deps.account.current();
    if (!profile) {
      await deps.account.refresh();
      profile = deps.account.current();
    }
    const email = profile && typeof profile.email === "string" ? profile.email : null;
    if (email === null) return null;
    const owner = await syncedAccount();
    if (agreedAccount === ANY_ACCOUNT) agreedAccount = email;
    if (owner !== null && owner !== email && agreedAccount !== email) {
      // Another account than the one synced so far: nothing goes to it unasked.
      writeStoredString(SYNC_ENABLED_KEY, null);
      agreedAccount = null;
      updateSyncState({ enabled: false, accountChanged: true });
      return null;
    }
    return email;
  }

  async function runSync(): Promise<void> {
    const start = syncState.get();
    // A call during a run (a timer's, say) is not queued: the run under way pulls
    // what it would have, and an edit made meanwhile starts one more run at its end.
    if (!start.enabled || start.syncing || !deps.account.signedIn()) return;
    updateSyncState({ syncing: true, error: null });

    let run: SyncRun | null = null;
    let changedDuringRun = false;
    const noteChange = () => {
      if (!run?.applying) changedDuringRun = true;
    };
    const unsubscribe = [deps.events.subscribe(noteChange), deps.reminders.subscribe(noteChange)];
    let error: CatalogKey | null = null;
    try {
      const email = await consentedAccount();
      if (email === null) return;
      const loaded = await deps.shadow.load(email);
      if (loaded === "unavailable") {
        // Without a shadow to compare with and to keep, nothing goes out and nothing is taken in.
        error = SHADOW_UNAVAILABLE;
        return;
      }
      const baseline = deps.baseline.read();
      run = beginRun(deps, email, loaded === "none" ? newSyncShadow(email) : loaded);
      updateSyncState({ deletionsHeld: deps.isDegraded("event") || deps.isDegraded("reminder") });
      collect(run);
      const { shadow } = run;
      if (loaded === "none" && baseline?.accountEmail === email) {
        await syncWithoutShadow(run, baseline);
      } else if (!shadow.resync) {
        await pushSlices(run, pushItems(run));
        if (!shadow.resync) await pullPages(run);
      }
      if (shadow.resync) {
        // Everything again, found out at most once a run: the checks stay quiet while resync is set.
        shadow.cursor = 0;
        await pushSlices(run, withShadowRecords(pushItems(run), shadow));
        await pullPages(run);
        delete shadow.resync;
      }
      liftHoldsOfDeleted(run);
      await saveShadow(run);
      const endedAt = deps.now();
      if (!deps.baseline.write({ accountEmail: email, endedAt, cursor: shadow.cursor })) run.shadowRefused = true;
      updateSyncState({ lastDone: endedAt });
      void deps.account.refresh().catch(() => {});
      error = outcome(run);
    } catch (failure) {
      error = failure instanceof StoreWriteFailed ? SAVE_FAILED : deps.failureKeyOf(failure);
    } finally {
      for (const stop of unsubscribe) stop();
      updateSyncState({ syncing: false, error });
      // An edit made while the run was under way goes out in the next one.
      if (changedDuringRun && syncState.get().enabled) void runSync();
    }
  }

  const dismissAccountChange = () => updateSyncState({ accountChanged: false });

  return {
    runSync,
    setSyncEnabled,
    dismissAccountChange,
    collectLocalSyncItems: () => collectLocalSyncItems(deps),
    localFieldsByKey,
    syncedAccount,
  };
}

/** The failure a finished run reports: held records stay reported until they are taken in or sent. */
function outcome(run: SyncRun): CatalogKey | null {
  const held = Object.keys(run.shadow.quarantine);
  if (held.some((key) => !run.unsent.has(key))) return NOT_APPLIED;
  if (held.length > 0) return NOT_SENT;
  // Said, not hidden: the next run starts from an older shadow and sends and fetches again.
  if (run.shadowRefused) return SAVE_FAILED;
  return null;
}

export type { FieldEntry };
