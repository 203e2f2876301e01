/** The holiday lines of one day of the user's primary region, in display order. */
import { type DayKey, parseDayKey } from "../calendar-core/dayKey";
import type { HolidayIndex, HolidayMark } from "./holidayIndex";

export type HolidayNote =
  | { kind: "mark"; mark: HolidayMark }
  | { kind: "notCovered"; from: number }
  | { kind: "notYetAnnounced"; year: number }
  | { kind: "lateDecember"; nextYear: number };

/** The region whose government announces next year's days off late in the year. */
const LATE_ANNOUNCING_REGION = "CN";

export function holidayNotesForDay(index: HolidayIndex, day: DayKey, code: string): HolidayNote[] {
  const [year, month] = parseDayKey(day);
  const status = index.status(year, code);
  switch (status.kind) {
    case "unsupportedRegion":
      return [];
    case "notCovered":
      // Only reached when the index has a first covered year.
      return [{ kind: "notCovered", from: index.coverageFrom ?? year }];
    case "notYetAnnounced": {
      // The previous year's list may reach into January.
      const mark = index.mark(day, code);
      return [mark ? { kind: "mark", mark } : { kind: "notYetAnnounced", year }];
    }
    case "published": {
      const notes: HolidayNote[] = [];
      const mark = index.mark(day, code);
      if (mark) notes.push({ kind: "mark", mark });
      // Late-December days may still move when next year's schedule comes out.
      if (code === LATE_ANNOUNCING_REGION && month === 12 && index.status(year + 1, code).kind === "notYetAnnounced") {
        notes.push({ kind: "lateDecember", nextYear: year + 1 });
      }
      return notes;
    }
  }
}
