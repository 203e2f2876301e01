/**
 * Writes scheduleBenchData's lists as one JSON file, { events, reminders },
 * for the input bench's page to store before it starts:
 *   npx vite-node bench/writeBenchRecords.ts OUT.json EVENTS REMINDERS
 */
import { writeFileSync } from "node:fs";
import { makeEvents, makeReminders } from "./scheduleBenchData";

const [out, events, reminders] = process.argv.slice(2);
if (!out || !events || !reminders) throw new Error("usage: writeBenchRecords.ts OUT.json EVENTS REMINDERS");
writeFileSync(out, JSON.stringify({ events: makeEvents(Number(events)), reminders: makeReminders(Number(reminders)) }));
