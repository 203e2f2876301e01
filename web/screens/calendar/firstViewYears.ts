/** The years the calendar's first view reads day records of, known before it draws. */
import type { AppSettings } from "../../settings/appSettings";
import { inSupportedRange, todayCalendarDate, type CalendarDate } from "./calendarDate";
import { initialPlace } from "./calendarPlace";
import { calendarFirstWeekday } from "./firstWeekday";
import { monthGridDays } from "./monthGrid";

/** The years of the month grid the calendar opens on: today's month, with its neighbours' days at either end. */
export function firstViewYears(settings: Pick<AppSettings, "firstWeekday" | "language">, today: CalendarDate = todayCalendarDate()): number[] {
  const { shown } = initialPlace(null, today);
  const days = monthGridDays(shown, calendarFirstWeekday(settings)).filter(inSupportedRange);
  return [...new Set(days.map((day) => day.year))];
}
