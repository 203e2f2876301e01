/** Splitting a minutes-after-midnight value into clock parts for display. */

export interface ClockParts {
  readonly hour: number;
  readonly minute: number;
  /** Whole days before (negative) or after (positive) the local day. */
  readonly dayOffset: number;
}

export function splitMinutes(minutes: number): ClockParts;
export function splitMinutes(minutes: number | null): ClockParts | null;
export function splitMinutes(minutes: number | null): ClockParts | null {
  if (minutes === null) return null;
  const dayOffset = Math.floor(minutes / 1440);
  const rest = minutes - dayOffset * 1440;
  return { hour: Math.floor(rest / 60), minute: rest % 60, dayOffset };
}
