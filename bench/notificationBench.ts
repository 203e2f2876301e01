/**
 * Per-planning cost of notification planning (speed only; nothing is
 * asserted): `scheduleNotifications` over 2,000 reminders (3 in 8 lunar) and
 * 5,000 events (a fifth repeating), with solar terms, sky events and the
 * holidays of four regions, inside a fake desktop that grants notifications;
 * then the planning alone: again over the same records, over records not
 * planned before (a first planning), and after a save changed one reminder and
 * one event; and one 30-second check over 200 remembered keys. Run from the repository root:
 *   npx vite-node bench/notificationBench.ts
 */
import { formatDateWithWeekday } from "../web/schedule/formatDateWithWeekday";
import { astroAlertText } from "../web/astronomy/astroAlertText";
import { builtInHolidays } from "../web/holidays/builtInHolidays";
import { holidayAlertText } from "../web/holidays/holidayAlertText";
import { buildHolidayIndex } from "../web/holidays/holidayIndex";
import { eventAlarmText } from "../web/schedule/notifications/eventAlarmText";
import { createFiredKeyMemory, FIRED_NOTIFICATIONS_KEY } from "../web/schedule/notifications/firedKeys";
import { notificationCandidates, type NotificationInputs } from "../web/schedule/notifications/notificationCandidates";
import { runNotificationCheck } from "../web/schedule/notifications/notificationCheck";
import { createNotificationScheduler } from "../web/schedule/notifications/notificationScheduler";
import { solarTermText } from "../web/schedule/notifications/solarTermNotices";
import { makeEvents, makeReminders, measure, measureAsync, measureEach, platformLunarTable } from "./scheduleBenchData";

// Node has no local storage; the check reads and writes the remembered keys through it.
const storage = new Map<string, string>();
Object.assign(globalThis, {
  localStorage: {
    getItem: (key: string) => storage.get(key) ?? null,
    setItem: (key: string, value: string) => void storage.set(key, value),
  },
});
storage.set(FIRED_NOTIFICATIONS_KEY, JSON.stringify(Array.from({ length: 200 }, (_, i) => `R${i}@2025-03-1${i % 10}`)));

const inputs: NotificationInputs = {
  reminders: makeReminders(2_000),
  lunarTable: platformLunarTable(),
  dateText: (day) => formatDateWithWeekday("en", day),
  eventInput: { events: makeEvents(5_000), triggerTime: 540, text: (alarm) => eventAlarmText("en", alarm) },
  solarTermInput: {
    enabled: true,
    terms: Array.from({ length: 48 }, (_, i) => ({ date: `${2025 + Math.floor(i / 24)}-${String(1 + Math.floor((i % 24) / 2)).padStart(2, "0")}-${i % 2 ? "20" : "05"}` as const, name: `Term ${i}` })),
    triggerTime: 540,
    text: (name) => solarTermText("en", name),
  },
  astroInput: { settings: { kinds: ["solsticesAndEquinoxes", "supermoon", "newAndFullMoon"], lead: 1 }, triggerTime: 540, text: (alert) => astroAlertText("en", alert) },
  holidayInput: {
    enabled: true,
    primary: "CN",
    extras: ["TW", "JP", "US"],
    calendar: buildHolidayIndex(builtInHolidays),
    showEthnicFestivals: true,
    triggerTime: 540,
    text: (alert) => holidayAlertText("en", alert, "CN"),
  },
};

// The scheduler's 30-second check must not keep this process alive after the
// last figure (an exit here would also end any runner that loaded the file).
const setIntervalAsUsual = globalThis.setInterval;
globalThis.setInterval = ((...args: Parameters<typeof setInterval>) =>
  setIntervalAsUsual(...args).unref()) as typeof setInterval;
const schedule = createNotificationScheduler({
  inHost: true,
  pagePermission: () => "granted",
  isPermissionGranted: async () => true,
  requestPermission: async () => "granted",
  show: () => {},
});
const { reminders, lunarTable, dateText, eventInput, solarTermInput, astroInput, holidayInput } = inputs;

await measureAsync("scheduleNotifications, 2,000 reminders + 5,000 events + terms, sky, holidays (per planning)", 1, () =>
  schedule(reminders, lunarTable, dateText, eventInput, solarTermInput, astroInput, holidayInput),
);
const now = Date.now();
measure("notificationCandidates alone (per planning)", 1, () => {
  notificationCandidates(inputs, now, () => false);
});
// Copies, so that no record has been planned before.
measureEach(
  "notificationCandidates, first planning of the records (per planning)",
  1,
  () => ({ ...inputs, reminders: reminders.map((rule) => ({ ...rule })), eventInput: { ...eventInput!, events: eventInput!.events.map((event) => ({ ...event })) } }),
  (fresh) => void notificationCandidates(fresh, now, () => false),
);
// As a save hands them over: new lists where one reminder and one event are new records, the rest as they were.
let edited = inputs;
measureEach(
  "notificationCandidates after one reminder and one event changed (per planning)",
  1,
  (round) => {
    const at = 7 * (round + 2);
    const rules = [...edited.reminders];
    rules[at] = { ...rules[at]!, title: `${rules[at]!.title} ${round}` };
    const events = [...edited.eventInput!.events];
    events[at] = { ...events[at]!, title: `${events[at]!.title} ${round}` };
    edited = { ...edited, reminders: rules, eventInput: { ...edited.eventInput!, events } };
    return edited;
  },
  (changed) => void notificationCandidates(changed, now, () => false),
);
const candidates = notificationCandidates(inputs, now, () => false);
const memory = createFiredKeyMemory();
measure(`one check over ${candidates.length} candidates and 200 remembered keys`, 1, () => {
  runNotificationCheck(candidates, now, memory, () => {});
});
