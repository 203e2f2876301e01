/**
 * The one acceptance test every holiday dataset passes before anything uses
 * it, the built-in snapshot included. The problem texts are internal: only
 * whether the list is empty matters, so they stay terse.
 */
import { type DayKey, daysBetween, formatDayKey } from "../calendar-core/dayKey";
import type { HolidayDataset } from "./holidayDataset";
import { validDayKey } from "../calendar-core/dayKey";
import { daysInRange, weekdayOf } from "./holidayDays";
import { HOLIDAY_SCHEMA, MAKEUP_WORKDAY_REGIONS, MAX_HOLIDAY_SPAN_DAYS } from "./holidayRegions";

const HOLIDAY_KEY_PATTERN = /^[a-z_]{1,32}$/;

/** Year keys in ascending order; keys that are not numbers go last, as written. */
export function yearKeysAscending(years: object): string[] {
  const order = (key: string) => (Number.isNaN(Number(key)) ? Number.POSITIVE_INFINITY : Number(key));
  return Object.keys(years).sort((a, b) => order(a) - order(b) || 0);
}

function allNamesBlank(name: unknown): boolean {
  if (name === undefined || name === null) return true;
  if (typeof name !== "object") throw new TypeError("name is not a map");
  const values: unknown[] = Object.values(name);
  if (!values.every((value) => typeof value === "string")) throw new TypeError("name value is not text");
  return (values as string[]).every((value) => value.trim() === "");
}

/**
 * The problems of a dataset, empty when it is sound. A structure the walk
 * cannot read (a null region, year or item, items that are not a list, a name
 * that is not text) throws instead; callers count that as a failure too.
 */
export function holidayDatasetProblems(dataset: Pick<HolidayDataset, "regions">): string[] {
  const problems: string[] = [];
  // Parse boundary: everything below the top level is unchecked JSON.
  const regions = dataset.regions as Record<string, any>;
  for (const [R, region] of Object.entries(regions)) {
    const years = region.years;
    if (!years) continue;
    for (const K of yearKeysAscending(years)) {
      const Y = Number(K);
      if (!Number.isInteger(Y)) {
        problems.push(`${R} 年份 ${K}`);
        continue;
      }
      const items = years[K].items;
      if (!items || (Array.isArray(items) && items.length === 0)) {
        problems.push(`${R} ${Y} 0 条`);
        continue;
      }
      if (!Array.isArray(items)) throw new TypeError(`${R} ${Y} items is not a list`);

      const windowStart = formatDayKey(Y - 1, 12, 1);
      const windowEnd = formatDayKey(Y + 1, 1, 31);
      const offDays = new Set<DayKey>();
      const workDays: DayKey[] = [];
      items.forEach((item: any, i: number) => {
        if (item === null || typeof item !== "object") throw new TypeError(`${R} ${Y} #${i} is not an item`);
        const label = `${R} ${Y} #${i}`;
        const from = validDayKey(item.from);
        const to = validDayKey(item.to);
        if (from === null || to === null) {
          problems.push(`${label} 日期`);
          return;
        }
        if (from > to) {
          problems.push(`${label} 先后`);
          return;
        }
        if (daysBetween(from, to) + 1 > MAX_HOLIDAY_SPAN_DAYS) problems.push(`${label} 超过 ${MAX_HOLIDAY_SPAN_DAYS} 天`);
        if (from < windowStart || to > windowEnd) problems.push(`${label} 越出年度窗口`);
        if (typeof item.key !== "string" || !HOLIDAY_KEY_PATTERN.test(item.key)) problems.push(`${label} 键`);
        if (allNamesBlank(item.name)) problems.push(`${label} 无名称`);

        switch (item.k) {
          case "off":
            for (const day of daysInRange(from, to)) {
              if (offDays.has(day)) problems.push(`${label} 区间重叠 ${day}`);
              offDays.add(day);
            }
            break;
          case "work":
            if (from !== to) problems.push(`${label} 补班多于一天`);
            if (!(MAKEUP_WORKDAY_REGIONS as readonly string[]).includes(R)) problems.push(`${label} ${R} 没有补班`);
            if (weekdayOf(from) !== 0 && weekdayOf(from) !== 6) problems.push(`${label} 补班不在周末`);
            workDays.push(from);
            break;
          default:
            problems.push(`${label} 类型 ${item.k}`);
        }
      });
      for (const day of workDays) {
        if (offDays.has(day)) problems.push(`${R} ${Y} ${day} 既休又班`);
      }
    }
  }
  return problems;
}

/** The value itself when it is a sound schema-1 dataset, else null. Never throws. */
export function acceptHolidayDataset(value: unknown): HolidayDataset | null {
  if (typeof value !== "object" || value === null) return null;
  const candidate = value as Partial<HolidayDataset>;
  if (candidate.schema !== HOLIDAY_SCHEMA) return null;
  if (typeof candidate.version !== "number") return null;
  if (!candidate.regions || !candidate.coverage) return null;
  try {
    return holidayDatasetProblems(candidate as HolidayDataset).length === 0 ? (value as HolidayDataset) : null;
  } catch {
    return null;
  }
}
