/** State that belongs to one day of the day page, which is drawn again in place for another day. */
import { useCallback, useState } from "react";
import type { DayKey } from "../../calendar-core/dayKey";

/**
 * A state that starts from `initial` whenever `day` changes (coming back to a
 * day starts it afresh too); a setter kept from an earlier day changes nothing,
 * so work finishing after the page moved on leaves the new day alone.
 */
export function useDayState<T>(day: DayKey, initial: T): [T, (next: T) => void] {
  const [held, setHeld] = useState({ day, value: initial });
  // Adjusted while drawing, so the new day's first drawing already shows `initial`.
  if (held.day !== day) setHeld({ day, value: initial });
  const set = useCallback(
    (next: T) => setHeld((current) => (current.day === day ? { day, value: next } : current)),
    [day],
  );
  return [held.day === day ? held.value : initial, set];
}
