/**
 * Export and import of the archive (speed only; nothing is asserted): the
 * export of 5,000 events and 2,000 reminders to the file's text, and the
 * reading and planning of a 5,000-entry file just under the 8 MiB limit
 * against 2,500 local records of the same ids. Run from the repository root:
 *   npx vite-node bench/archiveBench.ts
 */
import { archiveText, buildArchive, eventToArchive, isoSeconds, MAX_IMPORT_BYTES, reminderToArchive } from "../web/account/archive/archiveFormat";
import { planImport } from "../web/account/archive/importPlan";
import { parseArchive } from "../web/account/archive/parseArchive";
import type { ScheduleEvent } from "../web/schedule/scheduleEvent";
import { printBench } from "./benchLine";
import { makeEvents, makeReminders, measure } from "./scheduleBenchData";

const NOW = Date.UTC(2025, 2, 1);
const stamped = <T>(list: T[]) => list.map((record, i) => ({ ...record, _mtime: NOW - i * 1000 }));
const byteLength = (text: string) => new TextEncoder().encode(text).length;

// Export: 5,000 events + 2,000 reminders.
const events = stamped(makeEvents(5_000)).map((event): ScheduleEvent => ({ ...event, timeZoneID: "Asia/Taipei" }));
const reminders = stamped(makeReminders(2_000));
const exportText = () =>
  archiveText(buildArchive(events.map((event) => eventToArchive(event, "UTC")), reminders.map(reminderToArchive), isoSeconds(NOW)!));
printBench("export file of 5,000 events + 2,000 reminders", { bytes: byteLength(exportText()) });
measure("export of 5,000 events + 2,000 reminders (entries and text)", 7_000, () => void exportText());

// Import: 3,500 events + 1,500 reminders, notes padded with CJK text to just under the limit.
const fileEvents = events.slice(0, 3_500).map((event) => eventToArchive(event, "UTC"));
const fileReminders = reminders.slice(0, 1_500).map(reminderToArchive);
const unpadded = byteLength(archiveText(buildArchive(fileEvents, fileReminders, isoSeconds(NOW)!)));
// Each 潮 is three bytes in UTF-8; "null" gives way to a quoted text.
const perEvent = Math.floor((MAX_IMPORT_BYTES - unpadded - 4_096) / fileEvents.length / 3);
const padded = fileEvents.map((entry) => ({ ...entry, notes: "潮".repeat(perEvent) }));
const importText = archiveText(buildArchive(padded, fileReminders, isoSeconds(NOW)!));
const importBytes = byteLength(importText);
printBench("import file of 5,000 entries", { bytes: importBytes, limit_bytes: MAX_IMPORT_BYTES });

// Half the ids are already here, at times before and after the file's.
const localTimes = (entries: readonly { id?: unknown }[]) =>
  new Map(entries.filter((_, i) => i % 2 === 0).map((entry, i) => [entry.id as string, isoSeconds(NOW + (i % 4 === 0 ? 1 : -1) * 86_400_000)]));
const localEvents = localTimes(padded);
const localReminders = localTimes(fileReminders);
measure("parseArchive of a 5,000-entry file near 8 MiB", 5_000, () => {
  const parsed = parseArchive(importText, importBytes);
  if (!parsed.ok) throw new Error(parsed.error.kind);
});
measure("parseArchive + planImport of the same file", 5_000, () => {
  const parsed = parseArchive(importText, importBytes);
  if (!parsed.ok) throw new Error(parsed.error.kind);
  planImport(parsed.archive, localEvents, localReminders);
});

// What the page does first with the host's answer: the bytes arrive as a JSON array of numbers.
const hostAnswer = JSON.stringify([...new TextEncoder().encode(importText)]);
measure("the host's answer (JSON byte list) to checked UTF-8 text", 1, () => {
  const bytes = Uint8Array.from(JSON.parse(hostAnswer) as number[]);
  const text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  byteLength(text);
});
