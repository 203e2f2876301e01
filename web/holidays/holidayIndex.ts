/**
 * The per-day view of an accepted holiday dataset. Screens and alert planning
 * ask it for the mark of a day and the status of a year and never walk the
 * dataset themselves; all walking happens once, here.
 */
import type { DayKey } from "../calendar-core/dayKey";
import type { HolidayDataset, HolidayItem, LocalizedNames } from "./holidayDataset";
import { validDayKey } from "../calendar-core/dayKey";
import { daysInRange } from "./holidayDays";
import { isHolidayRegion } from "./holidayRegions";
import { type ReadHolidaySource, readCoverageFrom, readHolidaySource } from "./holidaySourceReader";
import { yearKeysAscending } from "./holidayValidation";

/** One day of one item. */
export interface HolidayMark {
  kind: "off" | "work";
  key: string;
  name: LocalizedNames;
  substitute: boolean;
  /** Position of the day in its item, from 1; only for items of two or more days. */
  dayIndex?: number;
  /** The item's number of days; present exactly when `dayIndex` is. */
  dayCount?: number;
  forKey?: string;
  /** The name of the holiday `forKey` names, when the region has an "off" item with that key. */
  forName?: LocalizedNames;
  /** The source of the year whose list holds the item; absent when that source is unreadable. */
  source?: ReadHolidaySource;
  region: string;
}

export type HolidayYearStatus =
  | { kind: "unsupportedRegion" }
  | { kind: "notCovered" }
  | { kind: "published"; source: ReadHolidaySource }
  | { kind: "notYetAnnounced" };

export interface HolidayIndex {
  readonly version: number;
  /** The first covered year; null when the dataset names none readable, so every year counts as covered. */
  readonly coverageFrom: number | null;
  mark(day: DayKey, code: string): HolidayMark | undefined;
  status(year: number, code: string): HolidayYearStatus;
}

interface RegionIndex {
  marks: Map<DayKey, HolidayMark>;
  sources: Map<number, ReadHolidaySource>;
}

/** Integer year keys of a region, ascending, each with its year record. */
function yearsOf(region: unknown): [number, any][] {
  const years = (region as { years?: Record<string, unknown> } | null)?.years;
  if (!years) return [];
  return yearKeysAscending(years)
    .filter((key) => Number.isInteger(Number(key)))
    .map((key) => [Number(key), years[key]]);
}

function indexRegion(code: string, region: unknown): RegionIndex {
  const years = yearsOf(region);

  // The first "off" item of a key names it, for the marks that point at it with `for`.
  const namesByKey = new Map<string, LocalizedNames>();
  for (const [, year] of years) {
    for (const item of year.items as HolidayItem[]) {
      if (item.k === "off" && !namesByKey.has(item.key)) namesByKey.set(item.key, item.name);
    }
  }

  const marks = new Map<DayKey, HolidayMark>();
  const sources = new Map<number, ReadHolidaySource>();
  for (const [yearNumber, year] of years) {
    const source = readHolidaySource(year.source);
    if (source) sources.set(yearNumber, source);
    for (const item of year.items as HolidayItem[]) {
      const from = validDayKey(item.from);
      const to = validDayKey(item.to);
      if (from === null || to === null) continue;
      const days = daysInRange(from, to);
      days.forEach((day, i) => {
        const mark: HolidayMark = {
          kind: item.k === "work" ? "work" : "off",
          key: item.key,
          name: item.name,
          substitute: item.substitute === true,
          region: code,
        };
        if (days.length >= 2) {
          mark.dayIndex = i + 1;
          mark.dayCount = days.length;
        }
        if (typeof item.for === "string") {
          mark.forKey = item.for;
          const forName = namesByKey.get(item.for);
          if (forName) mark.forName = forName;
        }
        if (source) mark.source = source;
        // Later items, and later years' lists reaching into this one, win.
        marks.set(day, mark);
      });
    }
  }
  return { marks, sources };
}

export function buildHolidayIndex(dataset: HolidayDataset): HolidayIndex {
  const regions = new Map<string, RegionIndex>();
  for (const [code, region] of Object.entries(dataset.regions)) regions.set(code, indexRegion(code, region));
  const coverageFrom = readCoverageFrom(dataset.coverage);
  return {
    version: dataset.version,
    coverageFrom,
    mark(day, code) {
      if (!isHolidayRegion(code)) return undefined;
      return regions.get(code)?.marks.get(day);
    },
    status(year, code) {
      if (!isHolidayRegion(code)) return { kind: "unsupportedRegion" };
      if (coverageFrom !== null && year < coverageFrom) return { kind: "notCovered" };
      const source = regions.get(code)?.sources.get(year);
      return source ? { kind: "published", source } : { kind: "notYetAnnounced" };
    },
  };
}
