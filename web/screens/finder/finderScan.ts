/**
 * A day-finder scan: every day of the span read from the pack one after
 * another, stopping at the next day once the search has been overtaken.
 */
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import { finderRecord, type FinderRecord } from "../../calendar-core/dayFinderRules";
import { parseDayKey, type DayKey } from "../../calendar-core/dayKey";

export interface ScannedDay extends FinderRecord {
  /** The lunar date line, when the day has one. */
  readonly lunar: string | null;
  /** The rating text. */
  readonly rating: string;
}

export type ScanOutcome =
  /** `unreadable`: days whose record failed to load, left out of `days` but counted, so a short list never passes for a whole one. */
  | { readonly kind: "done"; readonly days: readonly ScannedDay[]; readonly unreadable: number }
  | { readonly kind: "overtaken" };

/** Progress is reported at every fifteenth day: the 1st, the 16th, the 31st … */
export const PROGRESS_STEP = 15;

export async function scanDays(
  days: readonly DayKey[],
  loadDay: (year: number, month: number, day: number) => Promise<AlmanacDay | null>,
  isCurrent: () => boolean,
  onProgress: (done: number) => void,
): Promise<ScanOutcome> {
  const scanned: ScannedDay[] = [];
  let unreadable = 0;
  for (const [index, date] of days.entries()) {
    if (!isCurrent()) return { kind: "overtaken" };
    if (index % PROGRESS_STEP === 0) onProgress(index);
    try {
      const day = await loadDay(...parseDayKey(date));
      if (day) scanned.push({ ...finderRecord(date, day), lunar: day.astronomical[1]?.text ?? null, rating: day.grade.text });
    } catch {
      unreadable += 1;
    }
  }
  if (!isCurrent()) return { kind: "overtaken" };
  return { kind: "done", days: scanned, unreadable };
}
