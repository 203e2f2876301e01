/** Texts of times of day and of alarm offsets, shared by the schedule screens and planners. */
import { translate } from "../words/translate";
import type { UiLanguage } from "../words/languages";
import type { ScheduleEvent } from "./scheduleEvent";

const pad2 = (n: number) => String(n).padStart(2, "0");

/** Minutes after midnight as "HH:MM" (540 → "09:00"). */
export function formatMinutes(minutes: number): string {
  return `${pad2(Math.floor(minutes / 60))}:${pad2(minutes % 60)}`;
}

/** "H:M" typed by the user as minutes; null when a part is missing or not a number. Ranges are the caller's. */
export function parseTimeInput(text: string): number | null {
  const [hoursText, minutesText] = text.split(":");
  if (hoursText === undefined || minutesText === undefined) return null;
  const hours = Number.parseInt(hoursText, 10);
  const minutes = Number.parseInt(minutesText, 10);
  return Number.isNaN(hours) || Number.isNaN(minutes) ? null : hours * 60 + minutes;
}

export function alarmLabel(language: UiLanguage, offsetMinutes: number): string {
  switch (offsetMinutes) {
    case 0:
      return translate(language, "ScheduleStrings.alarmLabel.atTime");
    case 60:
      return translate(language, "ScheduleStrings.alarmLabel.hour");
    case 1440:
      return translate(language, "ScheduleStrings.alarmLabel.day");
    default:
      return translate(language, "ScheduleStrings.alarmLabel.minutes", { minutes: offsetMinutes });
  }
}

/** The start time of a timed event; null for an all-day one (an absent `isAllDay` counts as all-day). */
export function eventTimeLabel(event: ScheduleEvent): string | null {
  return event.isAllDay === false ? formatMinutes(event.startMinutes ?? 540) : null;
}
