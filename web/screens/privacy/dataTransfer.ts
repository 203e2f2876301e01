/**
 * Export and import of the user's events and reminders, apart from the
 * screen: what the buttons do, given the stores and the host's files.
 * A file that cannot be trusted changes nothing, and nothing is written
 * before the user has seen the plan and pressed Import.
 */
import { todayString } from "../../calendar-core/dayKey";
import { deviceTimeZone } from "../../astronomy/timeZones";
import { archiveText, buildArchive, eventToArchive, exportFileName, isoSeconds, MAX_IMPORT_BYTES, reminderToArchive, type ExportArchive } from "../../account/archive/archiveFormat";
import { eventFromArchive, mergeImported, planImport, reminderFromArchive, type ImportPlan } from "../../account/archive/importPlan";
import { parseArchive, type ImportFailure } from "../../account/archive/parseArchive";
import type { RecordStore } from "../../schedule/recordStore";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import type { TransferFiles } from "./hostFiles";

export interface TransferStores {
  readonly events: RecordStore<ScheduleEvent>;
  readonly reminders: RecordStore<ReminderRule>;
}

export type ExportOutcome = { readonly kind: "cancelled" } | { readonly kind: "written"; readonly count: number } | { readonly kind: "dialogFailed" } | { readonly kind: "writeFailed" };

export async function exportRecords(stores: TransferStores, files: TransferFiles, now = Date.now()): Promise<ExportOutcome> {
  const zone = deviceTimeZone();
  const events = stores.events.get().map((event) => eventToArchive(event, zone));
  const reminders = stores.reminders.get().map(reminderToArchive);
  const text = archiveText(buildArchive(events, reminders, isoSeconds(now)!));
  let path: string | null;
  try {
    path = await files.showSaveDialog(exportFileName(todayString()));
  } catch {
    return { kind: "dialogFailed" };
  }
  if (path === null) return { kind: "cancelled" };
  try {
    await files.writeText(path, text);
  } catch {
    return { kind: "writeFailed" };
  }
  return { kind: "written", count: events.length + reminders.length };
}

/** What a pick found: a plan to show, a file-level refusal, nothing (cancelled), or a failure of the host. */
export type PickOutcome =
  | { readonly kind: "cancelled" }
  | { readonly kind: "refused"; readonly failure: ImportFailure }
  | { readonly kind: "planned"; readonly archive: ExportArchive; readonly plan: ImportPlan; readonly skipped: number }
  | { readonly kind: "unavailable" };

const localTimes = (records: readonly { readonly id: string; readonly _mtime?: number }[]) =>
  new Map(records.map((record) => [record.id, isoSeconds(record._mtime)]));

export function planAgainst(stores: TransferStores, archive: ExportArchive): ImportPlan {
  return planImport(archive, localTimes(stores.events.get()), localTimes(stores.reminders.get()));
}

export async function pickArchive(stores: TransferStores, files: TransferFiles): Promise<PickOutcome> {
  try {
    const path = await files.showOpenDialog();
    if (path === null) return { kind: "cancelled" };
    const tooLarge = (bytes: number): PickOutcome => ({ kind: "refused", failure: { kind: "tooLarge", bytes, limit: MAX_IMPORT_BYTES } });
    // A pipe or a device has no size to check and may never end: only a plain file is read.
    const facts = await files.statFile(path);
    if (!facts.isFile) return { kind: "refused", failure: { kind: "notReadable" } };
    if (facts.size > MAX_IMPORT_BYTES) return tooLarge(facts.size);
    const bytes = await files.readBytes(path);
    // The file may have grown since its size was taken; the host stops one byte past the limit.
    if (bytes.length > MAX_IMPORT_BYTES) return tooLarge(bytes.length);
    let text: string;
    try {
      // Strict: a file with bytes that are not UTF-8 is not one this program wrote. A leading BOM is dropped.
      text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    } catch {
      return { kind: "refused", failure: { kind: "notReadable" } };
    }
    const parsed = parseArchive(text, new TextEncoder().encode(text).length);
    if (!parsed.ok) return { kind: "refused", failure: parsed.error };
    return { kind: "planned", archive: parsed.archive, plan: planAgainst(stores, parsed.archive), skipped: parsed.skipped };
  } catch {
    return { kind: "unavailable" };
  }
}

export type ApplyOutcome = { readonly kind: "imported"; readonly count: number } | { readonly kind: "saveFailed" };

/**
 * Applies the archive against the records current now (sync may have changed
 * them since the pick): events first, reminders only once the events are
 * written. Imported records keep the file's change time.
 */
export function applyArchive(stores: TransferStores, archive: ExportArchive): ApplyOutcome {
  const plan = planAgainst(stores, archive);
  const taken = (items: ImportPlan["events"]) => new Set(items.filter((item) => item.disposition !== "skippedOlder").map((item) => item.id));
  const eventIds = taken(plan.events);
  const reminderIds = taken(plan.reminders);
  const events = archive.events.filter((entry) => eventIds.has(entry.id as string)).map(eventFromArchive);
  const reminders = archive.reminders.filter((entry) => reminderIds.has(entry.id as string)).map(reminderFromArchive);
  if (!stores.events.set(mergeImported(stores.events.get(), events), Date.now(), eventIds)) return { kind: "saveFailed" };
  if (!stores.reminders.set(mergeImported(stores.reminders.get(), reminders), Date.now(), reminderIds)) return { kind: "saveFailed" };
  return { kind: "imported", count: events.length + reminders.length };
}
