import type { DayKey } from "../../calendar-core/dayKey";
import type { HolidayIndex, HolidayMark } from "../../holidays/holidayIndex";

/**
 * The mark a calendar day shows: the primary region's, or else that of the
 * first extra region (in stored order, the primary skipped) that has one.
 */
export function holidayMarkFor(
  index: HolidayIndex,
  day: DayKey,
  primary: string | undefined,
  extras: readonly string[],
): HolidayMark | undefined {
  const own = primary === undefined ? undefined : index.mark(day, primary);
  if (own) return own;
  for (const code of extras) {
    if (code === primary) continue;
    const mark = index.mark(day, code);
    if (mark) return mark;
  }
  return undefined;
}
