/**
 * The New-event editor drawn ahead of its open: once the pointer has stayed
 * still on the "New event" button a moment, the editor for a new event of
 * today is drawn on standby (see Sheet), as a transition, which yields to any
 * input; the click then only brings it into sight. A click with no rest
 * before it, a key press, or a pointer that moves off the button draws the
 * editor on opening, as before. At most one standby exists, never while an
 * editor is open.
 */
import { startTransition, useEffect, useRef, useState, type PointerEvent } from "react";
import type { DayKey } from "../../calendar-core/dayKey";
import { newEvent } from "../../schedule/newEvent";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";

/** How long the pointer stays still on the button before the editor is drawn. */
export const REST_MS = 50;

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
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  // A standby of a day that has ended meanwhile is of no use.
  const current = record?.start === today ? record : null;

  const onPointerMove = (event: PointerEvent) => {
    clearTimeout(timer.current);
    // A press or a touch opens at once: there is nothing to rest on.
    if (event.buttons !== 0 || event.pointerType === "touch") return;
    timer.current = setTimeout(() => startTransition(() => setRecord((kept) => (kept?.start === today ? kept : newEvent(today)))), REST_MS);
  };
  const onPointerLeave = () => {
    clearTimeout(timer.current);
    startTransition(() => setRecord(null));
  };
  const take = () => {
    clearTimeout(timer.current);
    setRecord(null);
    return current ?? newEvent(today);
  };
  return { record: current, take, onPointerMove, onPointerLeave };
}
