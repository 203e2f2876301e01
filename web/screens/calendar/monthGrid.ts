/** Which days the month grid, the week list and the year view's mini months show. */
import { weekdayOf } from "../../holidays/holidayDays";
import { calendarMonthLength, shiftCalendarDate, toDayKey, type CalendarDate, type CalendarMonth } from "./calendarDate";

/** 0 = Sunday … 6 = Saturday. */
export type Weekday = 0 | 1 | 2 | 3 | 4 | 5 | 6;

/** Blank cells before a month's 1st when the week starts on `firstWeekday`. */
export function monthOffset(shown: CalendarMonth, firstWeekday: Weekday): number {
  const weekdayOfFirst = weekdayOf(toDayKey({ ...shown, day: 1 }));
  return (weekdayOfFirst - firstWeekday + 7) % 7;
}

/** The grid's days: whole weeks from `offset` days before the 1st, so 28, 35 or 42 cells. */
export function monthGridDays(shown: CalendarMonth, firstWeekday: Weekday): CalendarDate[] {
  const offset = monthOffset(shown, firstWeekday);
  const cells = Math.ceil((offset + calendarMonthLength(shown.year, shown.month)) / 7) * 7;
  const first = shiftCalendarDate({ ...shown, day: 1 }, -offset);
  return Array.from({ length: cells }, (_, i) => shiftCalendarDate(first, i));
}

/** The seven days of the week (starting on `firstWeekday`) that holds `date`. */
export function weekDays(date: CalendarDate, firstWeekday: Weekday): CalendarDate[] {
  const back = (weekdayOf(toDayKey(date)) - firstWeekday + 7) % 7;
  const first = shiftCalendarDate(date, -back);
  return Array.from({ length: 7 }, (_, i) => shiftCalendarDate(first, i));
}
