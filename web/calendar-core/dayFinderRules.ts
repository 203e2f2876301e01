/**
 * Whether a day suits the activities chosen in the day finder, decided from a
 * reduced record of the day's favourable (yi) and unfavourable (ji) activity
 * keys so that a scan of many days keeps little in memory.
 */
import type { AlmanacDay, AlmanacItem } from "./almanacDay";
import type { DayKey } from "./dayKey";
import { FAVOURABLE_TERMS, blockingTerms, type FinderActivity } from "./dayFinderActivities";
import { saysNothingFavourable } from "./nothingFavourable";

export interface FinderRecord {
  readonly date: DayKey;
  /** Activity keys of the favourable items; items without a key are left out. */
  readonly yi: ReadonlySet<string>;
  readonly ji: ReadonlySet<string>;
  /** The day says, in an item without a key, that nothing is favourable. */
  readonly nothingFavourable: boolean;
  /** The day's rating class; "plain" is the one better-only leaves out. */
  readonly tier: string;
}

const keysOf = (items: readonly AlmanacItem[]) =>
  new Set(items.flatMap((item) => (item.termKey === null ? [] : [item.termKey])));


export function finderRecord(date: DayKey, day: AlmanacDay): FinderRecord {
  return {
    date,
    yi: keysOf(day.yi),
    ji: keysOf(day.ji),
    nothingFavourable: day.yi.some(saysNothingFavourable) || day.ji.some(saysNothingFavourable),
    tier: day.tier,
  };
}

/** The day suits every chosen activity together; with none chosen no day does. */
export function dayFitsActivities(record: FinderRecord, activities: Iterable<FinderActivity>): boolean {
  const chosen = [...activities];
  if (chosen.length === 0 || record.nothingFavourable) return false;
  return chosen.every(
    (activity) =>
      FAVOURABLE_TERMS[activity].some((key) => record.yi.has(key)) && !blockingTerms(activity).some((key) => record.ji.has(key)),
  );
}

/** The records that fit, in their order; better-only also drops the "plain" days. */
export function filterFinderDays<R extends FinderRecord>(
  records: readonly R[],
  activities: Iterable<FinderActivity>,
  betterOnly: boolean,
): R[] {
  const chosen = [...activities];
  return records.filter((record) => dayFitsActivities(record, chosen) && !(betterOnly && record.tier === "plain"));
}
