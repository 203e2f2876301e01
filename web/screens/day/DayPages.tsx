/**
 * The day pane's pages: the selected day's, and out of sight the page of the
 * day the pointer rests on, drawn while the pointer rests, so that clicking
 * that day only swaps which page is in sight. The standby is a live page (it
 * follows records, settings and the date like the page in sight), hidden
 * from sight, pointer, keyboard and screen readers, and laid out at the
 * pane's width. Never more than these two pages.
 */
import { memo, useState } from "react";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { calendarDateKey, sameCalendarDate, type CalendarDate } from "../calendar/calendarDate";
import type { DayRecords } from "../calendar/useDayRecords";
import { usePointerRest } from "../pointerRest";
import { useStandbySlots } from "../standbySlots";
import { DayDetail } from "./DayDetail";

/** A page, drawn again only when its day or record changes (not for a month turned in the grid). */
const SlotPage = memo(DayDetail);

export interface DayPagesProps {
  readonly selected: CalendarDate;
  /** The day the pointer rests on, as last reported (a transition); null when none. */
  readonly resting: CalendarDate | null;
  /** The records of the days in view; the selected day's is among them. */
  readonly records: DayRecords;
  readonly lunar: LunarMonthTable | null;
}

export function DayPages({ selected, resting, records, lunar }: DayPagesProps) {
  // A rest is taken up once, in the transition that reports it: a selection's
  // own drawing never draws a standby page under the user's hand.
  const [takenRest, setTakenRest] = useState(resting);
  const freshRest = resting !== takenRest && resting !== null && records.has(calendarDateKey(resting)) ? resting : null;
  if (resting !== takenRest) setTakenRest(resting);
  // Otherwise the standby stays as it is.
  const placed = useStandbySlots(selected, freshRest ?? undefined, sameCalendarDate);

  return placed.held.map((day, slot) => {
    const record = day && records.get(calendarDateKey(day));
    const shown = slot === placed.shown;
    // The page a swap leaves behind becomes inert only as it goes, after the
    // next paint: inert changes the style of every element under it, work the
    // frame that shows the new page would otherwise wait for. Until then it is
    // clipped away and hidden from screen readers.
    const inert = !shown && !placed.leaving;
    return (
      // Slots keep their place in the page, so a swap moves no page; each is laid out at the pane's width.
      <div key={slot} className={shown ? "day-slot" : "day-slot day-standby"} aria-hidden={shown ? undefined : true} inert={inert}>
        {day && record && <SlotPage record={record} date={day} lunar={lunar} />}
      </div>
    );
  });
}

/**
 * The day the pointer rests on, and the handler a day's cell calls as the
 * pointer moves on it (the day) and leaves it (null). Only a moving pointer
 * counts, not a page changing under a still one (a month turned).
 */
export function useRestingDay(): [CalendarDate | null, (day: CalendarDate | null) => void] {
  const [resting, setResting] = useState<CalendarDate | null>(null);
  return [resting, usePointerRest(setResting)];
}
