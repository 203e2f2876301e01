/** The two record stores of the page, read from local storage when the script loads. */
import { createRecordStore } from "./recordStore";
import type { ReminderRule } from "./reminderRule";
import type { ScheduleEvent } from "./scheduleEvent";

export const EVENTS_KEY = "tidewell.events.v1";
export const REMINDERS_KEY = "tidewell.reminders.v1";

export const eventStore = createRecordStore<ScheduleEvent>(EVENTS_KEY);
export const reminderStore = createRecordStore<ReminderRule>(REMINDERS_KEY);
