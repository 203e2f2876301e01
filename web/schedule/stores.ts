/** The two record stores of the page, read from local storage when the script loads. */
import { getSettings } from "../settings/settingsStore";
import { createRecordStore } from "./recordStore";
import type { ReminderRule } from "./reminderRule";
import type { ScheduleEvent } from "./scheduleEvent";
import { readStoredEvent, readStoredReminder } from "./storedRecordShape";

export const EVENTS_KEY = "tidewell.events.v1";
export const REMINDERS_KEY = "tidewell.reminders.v1";

export const eventStore = createRecordStore<ScheduleEvent>(EVENTS_KEY, readStoredEvent);
// A mended reminder takes the defaults a new one would.
export const reminderStore = createRecordStore<ReminderRule>(REMINDERS_KEY, (stored) => {
  const { defaultLeadDays, defaultTriggerTime } = getSettings();
  return readStoredReminder(stored, { leadDays: defaultLeadDays, triggerTimeMinutes: defaultTriggerTime });
});
