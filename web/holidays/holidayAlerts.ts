/**
 * Plans the desktop alerts for public holidays (their first day), make-up
 * working days (the day before) and regional festivals over the next three
 * months. Pure: which alerts were already shown is the notifier's business.
 */
import { type DayKey, addDays } from "../calendar-core/dayKey";
import type { HolidayIndex, HolidayMark } from "./holidayIndex";
import { type HolidayRegion, isHolidayRegion } from "./holidayRegions";
import { type FestivalLunarDay, type RegionalFestival, regionalFestivalsOn } from "./regionalFestivals";

export const HOLIDAY_ALERT_PREFIX = "holiday-";
/** The most alerts planned at once. */
export const HOLIDAY_ALERT_CAP = 12;
/** Days 0 to 90 after the start day are examined. */
export const HOLIDAY_ALERT_HORIZON_DAYS = 90;
/** The primary region and the three extra regions the settings allow. */
const MAX_ALERT_REGIONS = 4;

interface AlertDates {
  /** The day the alert is due. */
  readonly fireDate: DayKey;
  /** The day the alert is about. */
  readonly targetDate: DayKey;
  /** Unique, beginning with `HOLIDAY_ALERT_PREFIX`; the notifier keys on it. */
  readonly id: string;
}

export type HolidayAlert =
  | (AlertDates & { readonly kind: "off" | "work"; readonly mark: HolidayMark })
  | (AlertDates & { readonly kind: "ethnic"; readonly festival: RegionalFestival });

export interface HolidayAlertOptions {
  /** Whether regional festivals are announced; true unless given. */
  readonly showEthnicFestivals?: boolean;
  readonly capacity?: number;
  /** The lunar date of a day, for the lunar festivals; no caller has one yet. */
  readonly lunarDayOf?: (day: DayKey) => FestivalLunarDay | undefined;
}

/** The primary region, then the extra ones that are not it, each once; unknown codes dropped. */
function alertRegions(primary: string | undefined, extras: readonly string[]): HolidayRegion[] {
  const regions = new Set<HolidayRegion>();
  for (const code of [primary, ...extras]) if (isHolidayRegion(code)) regions.add(code);
  return [...regions].slice(0, MAX_ALERT_REGIONS);
}

function markAlert(mark: HolidayMark, region: HolidayRegion, day: DayKey, start: DayKey): HolidayAlert | null {
  if (mark.kind === "work") {
    const eve = addDays(-1, day);
    const fireDate = eve < start ? day : eve;
    return { kind: "work", mark, fireDate, targetDate: day, id: `${HOLIDAY_ALERT_PREFIX}work-${region}-${day}` };
  }
  // Only the first day of a run is announced.
  if (mark.dayIndex !== undefined && mark.dayIndex > 1) return null;
  return {
    kind: "off", mark, fireDate: day, targetDate: day, id: `${HOLIDAY_ALERT_PREFIX}off-${region}-${mark.key}-${day}`,
  };
}

export function planHolidayAlerts(
  enabled: boolean,
  start: DayKey,
  primary: string | undefined,
  extras: readonly string[],
  index: HolidayIndex,
  options: HolidayAlertOptions = {},
): HolidayAlert[] {
  const { showEthnicFestivals = true, capacity = HOLIDAY_ALERT_CAP, lunarDayOf } = options;
  if (!enabled || capacity <= 0) return [];
  const regions = alertRegions(primary, extras);
  const alerts = new Map<string, HolidayAlert>();
  const add = (alert: HolidayAlert | null) => {
    if (alert && !alerts.has(alert.id)) alerts.set(alert.id, alert);
  };
  for (let offset = 0; offset <= HOLIDAY_ALERT_HORIZON_DAYS; offset++) {
    const day = addDays(offset, start);
    for (const region of regions) {
      const mark = index.mark(day, region);
      if (mark) add(markAlert(mark, region, day, start));
    }
    if (!showEthnicFestivals) continue;
    for (const festival of regionalFestivalsOn(day, lunarDayOf?.(day))) {
      const id = `${HOLIDAY_ALERT_PREFIX}ethnic-${festival.id}-${day}`;
      add({ kind: "ethnic", festival, fireDate: day, targetDate: day, id });
    }
  }
  const byText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);
  return [...alerts.values()]
    .sort((a, b) => byText(a.fireDate, b.fireDate) || byText(a.id, b.id))
    .slice(0, capacity);
}
