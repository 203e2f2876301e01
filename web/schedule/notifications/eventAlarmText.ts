/** The title and body of an event alarm's notification in the UI language. */
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { formatDateWithWeekday } from "../formatDateWithWeekday";
import { alarmLabel, formatMinutes } from "../timeLabels";
import type { EventAlarm } from "./eventAlarms";
import type { NotificationText } from "./notificationText";

/**
 * Body: "All-day" or the start time, the day with its weekday, and how far
 * ahead (left out at the event's own time, and without `withLead`).
 */
export function eventAlarmText(language: UiLanguage, alarm: EventAlarm, withLead = true): NotificationText {
  const parts = [
    alarm.isAllDay ? translate(language, "ScheduleStrings.allDay") : formatMinutes(alarm.startMinutes),
    formatDateWithWeekday(language, alarm.start),
  ];
  if (withLead && alarm.offsetMinutes > 0) parts.push(alarmLabel(language, alarm.offsetMinutes));
  return { title: alarm.title, body: parts.join(" · ") };
}
