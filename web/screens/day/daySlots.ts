/**
 * The day pane's two page slots: one shows the selected day, the other may
 * hold, out of sight, the page of the day the pointer rests on. Selecting
 * that day then only swaps which slot is shown: its page is already drawn
 * and laid out, so the frame that shows it paints and does little else.
 */
import { sameCalendarDate, type CalendarDate } from "../calendar/calendarDate";

export type SlotIndex = 0 | 1;

export interface DaySlots {
  /** The day each slot draws, or null for an empty slot. */
  readonly days: readonly [CalendarDate | null, CalendarDate | null];
  /** The slot in sight; the other is the standby. */
  readonly shown: SlotIndex;
  /**
   * The standby holds the page a swap has just taken out of sight, until it
   * is dropped after the next paint; otherwise it is empty or holds a page
   * drawn ahead.
   */
  readonly leaving: boolean;
}

export const NO_SLOTS: DaySlots = { days: [null, null], shown: 0, leaving: false };

const other = (slot: SlotIndex): SlotIndex => (slot === 0 ? 1 : 0);
const same = (a: CalendarDate | null, b: CalendarDate | null) => a !== null && b !== null && sameCalendarDate(a, b);

/** `days` with `slot` set to `day`, or the same object when it already holds it. */
function withDay(slots: DaySlots, slot: SlotIndex, day: CalendarDate | null): DaySlots {
  if (day === null ? slots.days[slot] === null : same(slots.days[slot], day)) return slots;
  const days: [CalendarDate | null, CalendarDate | null] = [...slots.days];
  days[slot] = day;
  // A standby given another day (or none) no longer holds the page left behind.
  return { ...slots, days, leaving: slots.leaving && slot === slots.shown };
}

/**
 * The slots once `selected` is shown and `resting` (the day the pointer
 * rests on, if any) stands by. The selected day's page is the standby's when
 * it holds that day (a swap); otherwise the shown slot draws the new day in
 * place, as a single page would. Answers `slots` itself when nothing changes.
 */
export function placeDays(slots: DaySlots, selected: CalendarDate, resting: CalendarDate | null): DaySlots {
  let next = slots;
  const standby = other(next.shown);
  if (same(next.days[standby], selected)) next = { ...next, shown: standby, leaving: next.days[next.shown] !== null };
  else next = withDay(next, next.shown, selected);
  if (resting !== null && !sameCalendarDate(resting, selected)) next = withDay(next, other(next.shown), resting);
  return next;
}

/** The slots with the standby emptied. */
export function dropStandby(slots: DaySlots): DaySlots {
  const dropped = withDay(slots, other(slots.shown), null);
  return dropped.leaving ? { ...dropped, leaving: false } : dropped;
}
