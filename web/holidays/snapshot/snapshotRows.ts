/**
 * Compact rows for the built-in snapshot. Each region file writes its names
 * once per key, in the order en, zh-Hant, zh-Hans, ja, ko, and its days as
 * short rows; these helpers expand them into dataset records. Keys are checked
 * against the region's name table when compiling, so no item can lack a name.
 */
import type { DayKey } from "../../calendar-core/dayKey";
import type { HolidayItem, HolidayYear, LocalizedNames } from "../holidayDataset";

/** A text in the five data languages: en, zh-Hant, zh-Hans, ja, ko. */
export type FiveNames = readonly [en: string, zhHant: string, zhHans: string, ja: string, ko: string];

export function localized([en, zhHant, zhHans, ja, ko]: FiveNames): LocalizedNames {
  return { en, "zh-Hant": zhHant, "zh-Hans": zhHans, ja, ko };
}

/** The day every list of the snapshot was last compared with its source. */
const CHECKED_AT: DayKey = "2026-12-01";

export function rowsFor<K extends string>(names: Readonly<Record<K, FiveNames>>) {
  const item = (k: HolidayItem["k"], from: string, to: string, key: K): HolidayItem => ({
    k, from: from as DayKey, to: to as DayKey, key, name: localized(names[key]),
  });
  return {
    /** Days off from `from` to `to`. */
    off: (from: string, to: string, key: K) => item("off", from, to, key),
    /** One day off. */
    day: (date: string, key: K) => item("off", date, date, key),
    /** A day off in place of a holiday that fell on a rest day, naming that holiday when the region does. */
    sub: (date: string, key: K, forKey?: K): HolidayItem => {
      const row: HolidayItem = { ...item("off", date, date, key), substitute: true };
      if (forKey !== undefined) row.for = forKey;
      return row;
    },
    /** A make-up working day, paying for the days off of `forKey`. */
    work: (date: string, key: K, forKey: K): HolidayItem => ({ ...item("work", date, date, key), for: forKey }),
  };
}

export interface RegionSource {
  title: (year: number) => FiveNames;
  url: string;
}

/** One year's list with its source. */
export function year(
  source: RegionSource, y: number, rev: number, publishedOn: string | null, items: HolidayItem[],
): HolidayYear {
  return {
    rev,
    source: {
      title: localized(source.title(y)),
      url: source.url,
      published_on: publishedOn as DayKey | null,
      checked_at: CHECKED_AT,
    },
    items,
  };
}
