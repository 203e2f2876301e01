/** The decoded content of one day of an almanac pack. */

import type { DayKey } from "./dayKey";

/** One entry of an almanac list: a fact, an activity, a spirit. */
export interface AlmanacItem {
  readonly text: string;
  readonly provenance: string | null;
  readonly sources: readonly string[];
  /** The activity's canonical key, the same in every language's pack (such as "嫁娶"). */
  readonly termKey: string | null;
  readonly kind: string;
  readonly editorialTranslation: boolean;
  readonly uncertainTranslation: boolean;
}

export interface DoubleHour {
  readonly branch: string;
  readonly auspicious: boolean;
}

export interface AlmanacDay {
  /** The header line by ISO 8601 week number, by the US rule, or without one. */
  readonly headers: { readonly iso: string; readonly us: string; readonly hidden: string };
  /** The day's facts in display order; the second is the lunar date. */
  readonly astronomical: readonly AlmanacItem[];
  readonly monthCommandIndex: number | null;
  /** The solar-term fact at `index` written without the term's exact moment. */
  readonly termWithoutMoment: { readonly index: number; readonly text: string } | null;
  readonly grade: AlmanacItem;
  /** The rating class; "plain" marks the days the day finder can leave out. */
  readonly tier: string;
  readonly rawGrade: string | null;
  readonly clash: AlmanacItem;
  readonly officer: AlmanacItem | null;
  readonly yi: readonly AlmanacItem[];
  readonly ji: readonly AlmanacItem[];
  /** Twelve double-hours, the first beginning at 23:00 of the previous evening. */
  readonly hours: readonly DoubleHour[];
  readonly hourItems: readonly AlmanacItem[];
  readonly advanced: readonly AlmanacItem[];
  readonly spirits: readonly AlmanacItem[];
  readonly localTitle: string | null;
  readonly localNotes: readonly string[];
  readonly verificationNote: string;
  readonly disclaimer: string;
  readonly provenanceFooter: string | null;
  /** Month-grid label per combination of the three grid switches; null for none. */
  readonly grid: readonly (string | null)[];
  /** Bit r set: `grid` entry r names a solar term. */
  readonly gridIsTerm: number;
  readonly gridBadge: string | null;
}

/** A solar term as one pack states it. */
export interface SolarTermDay {
  readonly date: DayKey;
  readonly name: string;
}

/** What the month grid shows in a day's cell. */
export interface GridCell {
  readonly text: string | null;
  readonly isTerm: boolean;
}
