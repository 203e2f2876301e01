/** Where a key pressed on a day of the month grid moves the selection. */
import { calendarMonthLength, shiftCalendarDate, shiftMonth, type CalendarDate } from "./calendarDate";
import { weekDays, type Weekday } from "./monthGrid";

/**
 * The day a navigation key leads to from `date`, crossing months as the grid
 * arrows do; null for any other key. Whether the day may be selected (the
 * supported years) is for the caller's `select` to decide.
 */
export function gridKeyTarget(key: string, date: CalendarDate, firstWeekday: Weekday): CalendarDate | null {
  switch (key) {
    case "ArrowLeft":
      return shiftCalendarDate(date, -1);
    case "ArrowRight":
      return shiftCalendarDate(date, 1);
    case "ArrowUp":
      return shiftCalendarDate(date, -7);
    case "ArrowDown":
      return shiftCalendarDate(date, 7);
    case "Home":
      return weekDays(date, firstWeekday)[0]!;
    case "End":
      return weekDays(date, firstWeekday)[6]!;
    case "PageUp":
      return sameDayInMonth(date, -1);
    case "PageDown":
      return sameDayInMonth(date, 1);
    default:
      return null;
  }
}

/** The same day of the month `count` months away, held to that month's last day (31 March → 30 April). */
function sameDayInMonth(date: CalendarDate, count: number): CalendarDate {
  const { year, month } = shiftMonth(date, count);
  return { year, month, day: Math.min(date.day, calendarMonthLength(year, month)) };
}
