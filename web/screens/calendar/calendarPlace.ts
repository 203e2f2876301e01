/**
 * Where the calendar stands: its view, the selected day and the shown month,
 * and the moves that change them.
 */
import { SUPPORTED_YEARS } from "../../calendar-core/dayKey";
import type { FocusRequest } from "../focusRequest";
import {
  fromDayKey,
  inSupportedRange,
  isExistingDate,
  shiftCalendarDate,
  shiftMonth,
  splitDateText,
  toDayKey,
  todayCalendarDate,
  type CalendarDate,
  type CalendarMonth,
} from "./calendarDate";
import type { CalendarView } from "./calendarView";
import { weekDays, type Weekday } from "./monthGrid";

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
  // The same month keeps its value, so what follows the shown month (the grid) stays as it is.
  const sameMonth = place.shown.year === date.year && place.shown.month === date.month;
  return { ...place, selected: date, shown: sameMonth ? place.shown : { year: date.year, month: date.month } };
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

/** Whether the month arrows can move `count` months: not into a year outside the supported ones. */
export const canMoveMonth = (place: Place, count: number) => inSupportedRange(shiftMonth(place.shown, count));

/** The month arrows: a move into a year outside the supported ones is refused; the selection stays. */
export function moveMonth(place: Place, count: number): Place {
  return canMoveMonth(place, count) ? { ...place, shown: shiftMonth(place.shown, count) } : place;
}

export const canMoveYear = (place: Place, count: number) => inSupportedRange({ year: place.shown.year + count });

/** The year arrows: held within the supported years; the month number stays. */
export function moveYear(place: Place, count: number): Place {
  const year = Math.min(SUPPORTED_YEARS.upper, Math.max(SUPPORTED_YEARS.lower, place.shown.year + count));
  return { ...place, shown: { ...place.shown, year } };
}

const FIRST_DAY: CalendarDate = { year: SUPPORTED_YEARS.lower, month: 1, day: 1 };
const LAST_DAY: CalendarDate = { year: SUPPORTED_YEARS.upper, month: 12, day: 31 };

/** Whether the week arrows can step one week back (−1) or on (1): the range's first and last weeks end it. */
export function canMoveWeek(place: Place, count: -1 | 1, firstWeekday: Weekday): boolean {
  const week = weekDays(place.selected, firstWeekday);
  return count < 0 ? toDayKey(week[0]!) > toDayKey(FIRST_DAY) : toDayKey(week[6]!) < toDayKey(LAST_DAY);
}

/**
 * The week arrows: the selection moves by a week (and the shown month with
 * it); a step that would leave the supported range lands on its first or last
 * day, so the range's partial first and last weeks can still be reached.
 */
export function moveWeek(place: Place, count: -1 | 1, firstWeekday: Weekday): Place {
  if (!canMoveWeek(place, count, firstWeekday)) return place;
  const target = toDayKey(shiftCalendarDate(place.selected, 7 * count));
  const clamped = target < toDayKey(FIRST_DAY) ? FIRST_DAY : target > toDayKey(LAST_DAY) ? LAST_DAY : fromDayKey(target);
  return select(place, clamped);
}
