/**
 * Per-call cost of the schedule's hot paths (speed only; nothing is asserted):
 * a month and a day of calendar dots over 5,000 events (a fifth of them
 * repeating), and the next dates of 2,000 reminders (3 in 8 lunar, on a full
 * table built from the platform's Chinese calendar). Run from the repository root:
 *   npx vite-node bench/scheduleBench.ts
 */
import { eventsInRange } from "../web/schedule/eventsInRange";
import { reminderFireDates, reminderOccurrences } from "../web/schedule/reminderDates";
import { makeEvents, makeReminders, measure, platformLunarTable } from "./scheduleBenchData";

const events = makeEvents(5_000);
const reminders = makeReminders(2_000);
const table = platformLunarTable();

measure("eventsInRange, 5,000 events, one month (calendar dots)", 1, () => {
  eventsInRange(events, "2025-03-01", "2025-03-31");
});
measure("eventsInRange, 5,000 events, one day (day page)", 1, () => {
  eventsInRange(events, "2025-03-15", "2025-03-15");
});
measure("reminderOccurrences (rule, day, 1), 2,000 reminders (schedule list)", reminders.length, () => {
  for (const rule of reminders) reminderOccurrences(rule, "2025-03-15", 1, table);
});
measure("reminderOccurrences (rule, day, 3), 2,000 reminders (calendar month)", reminders.length, () => {
  for (const rule of reminders) reminderOccurrences(rule, "2025-03-01", 3, table);
});
measure("reminderFireDates (rule, day, 3), 2,000 reminders (notification planning)", reminders.length, () => {
  for (const rule of reminders) reminderFireDates(rule, "2025-03-14", 3, table);
});
