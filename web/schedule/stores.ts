/** The two record stores of the page, each read from local storage at its first use. */
import { getSettings } from "../settings/settingsStore";
import { createRecordStore } from "./recordStore";
import type { ReminderRule } from "./reminderRule";
import type { ScheduleEvent } from "./scheduleEvent";
import { readStoredEvent, storedReminderReader } from "./storedRecordShape";

export const EVENTS_KEY = "tidewell.events.v1";
export const REMINDERS_KEY = "tidewell.reminders.v1";

export const eventStore = createRecordStore<ScheduleEvent>(EVENTS_KEY, () => readStoredEvent);
// A mended reminder takes the defaults a new one would.
export const reminderStore = createRecordStore<ReminderRule>(REMINDERS_KEY, () => {
  const { defaultLeadDays, defaultTriggerTime } = getSettings();
  return storedReminderReader({ leadDays: defaultLeadDays, triggerTimeMinutes: defaultTriggerTime });
});
