/**
 * The New-event editor drawn ahead of its open: once the pointer has stayed
 * still on the "New event" button a moment, the editor for a new event of
 * today is drawn on standby (see Sheet), as a transition, which yields to any
 * input; the click then only brings it into sight. A click with no rest
 * before it, a key press, or a pointer that moves off the button draws the
 * editor on opening, as before. At most one standby exists, never while an
 * editor is open.
 */
import { startTransition, useState, type PointerEvent } from "react";
import type { DayKey } from "../../calendar-core/dayKey";
import { newEvent } from "../../schedule/newEvent";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import { usePointerRest } from "../pointerRest";

export interface NewEventStandby {
  /** The record the standby editor is drawn for; null when there is none. */
  readonly record: ScheduleEvent | null;
  /** The new event to open: the standby's record, which is then no longer on standby. */
  take(): ScheduleEvent;
  /** The button's pointer handlers. */
  readonly onPointerMove: (event: PointerEvent) => void;
  readonly onPointerLeave: () => void;
}

export function useNewEventStandby(today: DayKey): NewEventStandby {
  const [record, setRecord] = useState<ScheduleEvent | null>(null);
  // The pointer rests on "New event" for the day it is then.
  const rest = usePointerRest((day: DayKey) => setRecord((kept) => (kept?.start === day ? kept : newEvent(day))));
  // A standby of a day that has ended meanwhile is of no use.
  const current = record?.start === today ? record : null;

  // A press or a touch opens at once: there is nothing to rest on.
  const onPointerMove = (event: PointerEvent) => rest(event.buttons !== 0 || event.pointerType === "touch" ? null : today);
  const onPointerLeave = () => {
    rest(null);
    startTransition(() => setRecord(null));
  };
  const take = () => {
    rest(null);
    setRecord(null);
    return current ?? newEvent(today);
  };
  return { record: current, take, onPointerMove, onPointerLeave };
}
