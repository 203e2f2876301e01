/**
 * Writes scheduleBenchData's lists as one JSON file, { events, reminders },
 * for the input bench's page to store before it starts. Each record carries a
 * change time, as every record the program has stored does (a record without
 * one is stamped, and so changed, by the next save of its list):
 *   npx vite-node bench/writeBenchRecords.ts OUT.json EVENTS REMINDERS
 */
import { writeFileSync } from "node:fs";
import { makeEvents, makeReminders } from "./scheduleBenchData";

const [out, events, reminders] = process.argv.slice(2);
if (!out || !events || !reminders) throw new Error("usage: writeBenchRecords.ts OUT.json EVENTS REMINDERS");
const CHANGED = Date.UTC(2025, 2, 1);
const stamped = <T>(list: T[]) => list.map((record, i) => ({ ...record, _mtime: CHANGED - i * 1000 }));
writeFileSync(
  out,
  JSON.stringify({ events: stamped(makeEvents(Number(events))), reminders: stamped(makeReminders(Number(reminders))) }),
);
