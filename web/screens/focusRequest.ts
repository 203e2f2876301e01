import type { DayKey } from "../calendar-core/dayKey";

/**
 * The shell's request to the calendar screen to show a day. The counter makes
 * two requests for the same day two different requests, so the calendar
 * applies each one even when the day has not changed.
 */
export interface FocusRequest {
  readonly date: DayKey;
  readonly counter: number;
}

/** The request that follows `previous` (none before the first) for `date`. */
export function nextFocusRequest(previous: FocusRequest | null, date: DayKey): FocusRequest {
  return { date, counter: (previous?.counter ?? 0) + 1 };
}
