/**
 * A lunar month table: one row per lunar month of a calendar tradition, with
 * which lunar dates convert to Gregorian ones and back. The program computes
 * no lunisolar calendar itself; the tables come from the service.
 */
import { DAY_KEY_PATTERN, SUPPORTED_LUNAR_YEARS, dayKeyFromNumber, dayNumber, type DayKey, type DayNumber } from "./dayKey";

export interface LunarMonth {
  readonly year: number;
  readonly month: number;
  readonly leap: boolean;
  readonly start: DayNumber;
  /** Days, 29 or 30. */
  readonly length: number;
}

export interface LunarDate {
  readonly year: number;
  readonly month: number;
  readonly isLeap: boolean;
  readonly day: number;
}

const monthKey = (year: number, month: number, leap: boolean) => `${year}-${month}-${leap ? 1 : 0}`;

/** One file row, [lunar year, month, leap flag, first day, length]; throws on any other shape. */
function monthFromRow(row: unknown): LunarMonth {
  if (!Array.isArray(row)) throw new Error("lunar table: a row is not a list");
  const [year, month, leap, start, length] = row as unknown[];
  if (
    !Number.isInteger(year) ||
    !Number.isInteger(month) ||
    typeof start !== "string" ||
    !DAY_KEY_PATTERN.test(start) ||
    !Number.isInteger(length) ||
    (length as number) < 1
  ) {
    throw new Error(`lunar table: malformed row ${JSON.stringify(row)}`);
  }
  return { year: year as number, month: month as number, leap: Boolean(leap), start: dayNumber(start as DayKey), length: length as number };
}

export class LunarMonthTable {
  /** Every month, sorted by its first day. */
  readonly months: readonly LunarMonth[];
  /** "year-month-leap" (2023-2-1 for the leap 2nd month of 2023) → month; of equal keys the later month wins. */
  readonly byKey: ReadonlyMap<string, LunarMonth>;
  /** Lunar year → its smallest leap month number; asked for every lunar reminder in every year. */
  private readonly leapMonths: ReadonlyMap<number, number>;

  constructor(months: readonly LunarMonth[]) {
    this.months = [...months].sort((a, b) => a.start - b.start);
    const byKey = new Map<string, LunarMonth>();
    const leapMonths = new Map<number, number>();
    for (const m of this.months) {
      byKey.set(monthKey(m.year, m.month, m.leap), m);
      const known = leapMonths.get(m.year);
      if (m.leap && m.month >= 1 && m.month <= 12 && (known === undefined || m.month < known)) leapMonths.set(m.year, m.month);
    }
    this.byKey = byKey;
    this.leapMonths = leapMonths;
  }

  /** Builds the table from a parsed table file (rows in any order). */
  static fromRows(rows: unknown): LunarMonthTable {
    if (!Array.isArray(rows)) throw new Error("lunar table: not a list of rows");
    return new LunarMonthTable(rows.map(monthFromRow));
  }

  /** The smallest month number that has a leap month in the lunar year, or null. */
  leapMonth(year: number): number | null {
    return this.leapMonths.get(year) ?? null;
  }

  monthLength(year: number, month: number, leap: boolean): number | null {
    return this.byKey.get(monthKey(year, month, leap))?.length ?? null;
  }

  /** The Gregorian day of a lunar day, or null when the month is missing or the day outside it. */
  gregorian(year: number, month: number, leap: boolean, day: number): DayKey | null {
    const m = this.byKey.get(monthKey(year, month, leap));
    if (!m || day < 1 || day > m.length) return null;
    return dayKeyFromNumber(m.start + day - 1);
  }

  /** The lunar date of a Gregorian day, by halving over the sorted months; null outside every month. */
  lunarEquivalent(key: DayKey): LunarDate | null {
    const d = dayNumber(key);
    let low = 0;
    let high = this.months.length - 1;
    while (low <= high) {
      const middle = (low + high) >> 1;
      const m = this.months[middle] as LunarMonth;
      if (d < m.start) high = middle - 1;
      else if (d >= m.start + m.length) low = middle + 1;
      else return { year: m.year, month: m.month, isLeap: m.leap, day: d - m.start + 1 };
    }
    return null;
  }

  /** The lunar year of a day when it is one of the supported lunar years, else null. */
  lunarYearContaining(key: DayKey): number | null {
    const year = this.lunarEquivalent(key)?.year;
    return year !== undefined && SUPPORTED_LUNAR_YEARS.lower <= year && year <= SUPPORTED_LUNAR_YEARS.upper ? year : null;
  }
}
