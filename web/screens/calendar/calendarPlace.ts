/**
 * Where the calendar stands: its view, the selected day and the shown month,
 * and the moves that change them.
 */
import { SUPPORTED_YEARS } from "../../calendar-core/dayKey";
import type { FocusRequest } from "../focusRequest";
import {
  inSupportedRange,
  isExistingDate,
  shiftMonth,
  splitDateText,
  todayCalendarDate,
  type CalendarDate,
  type CalendarMonth,
} from "./calendarDate";
import type { CalendarView } from "./calendarView";

export interface Place {
  readonly view: CalendarView;
  readonly selected: CalendarDate;
  readonly shown: CalendarMonth;
}

/** Whether a day may be selected: it exists and lies within the supported years. */
const selectable = (date: CalendarDate) => isExistingDate(date) && inSupportedRange(date);

/**
 * Selecting moves the shown month to the day's and keeps the view. A day no
 * grid could show (outside the supported years, or such as 2025-02-31) is
 * refused and nothing changes.
 */
export function select(place: Place, date: CalendarDate): Place {
  if (!selectable(date)) return place;
  return { ...place, selected: date, shown: { year: date.year, month: date.month } };
}

/** A focus request shows the month view in any case, and its day when it can be selected. */
export function applyFocus(place: Place, focus: FocusRequest): Place {
  const date = splitDateText(focus.date);
  return { ...(date ? select(place, date) : place), view: "month" };
}

export function initialPlace(focus: FocusRequest | null, today: CalendarDate = todayCalendarDate()): Place {
  const place: Place = { view: "month", selected: today, shown: { year: today.year, month: today.month } };
  return focus ? applyFocus(place, focus) : place;
}

/** The month arrows: a move into a year outside the supported ones is refused; the selection stays. */
export function moveMonth(place: Place, count: number): Place {
  const shown = shiftMonth(place.shown, count);
  return inSupportedRange(shown) ? { ...place, shown } : place;
}

/** The year arrows: held within the supported years; the month number stays. */
export function moveYear(place: Place, count: number): Place {
  const year = Math.min(SUPPORTED_YEARS.upper, Math.max(SUPPORTED_YEARS.lower, place.shown.year + count));
  return { ...place, shown: { ...place.shown, year } };
}
