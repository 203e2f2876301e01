/**
 * Astronomical alerts: the sky events of a year for the chosen kinds, and the
 * next alerts to plan. Moon events fall on the device's local day of their
 * instant; equinoxes and solstices keep their UTC+8 date in every zone.
 */
import { addDays, formatDayKey, parseDayKey, type DayKey } from "../calendar-core/dayKey";
import type { AstroAlertKind, AstroAlertSettings } from "../settings/astroAlertSettings";
import type { AstroTable, SeasonDetail } from "./astroTable";

export { astroAlertLeadDays } from "../settings/astroAlertSettings";

/** The most alerts planned at once. */
export const ASTRO_ALERT_CAP = 6;
export const ASTRO_ALERT_ID_PREFIX = "astro-";

export type AstroEvent = { readonly date: DayKey } & (
  | { readonly kind: "solsticesAndEquinoxes"; readonly detail: SeasonDetail }
  | { readonly kind: "supermoon"; readonly detail: "supermoon" }
  | { readonly kind: "newAndFullMoon"; readonly detail: "newMoon" | "fullMoon" }
);

export type AstroEventDetail = AstroEvent["detail"];

export interface AstroAlert {
  readonly id: string;
  readonly event: AstroEvent;
  /** The day on which to notify. */
  readonly fireDate: DayKey;
}

/** The date of an instant (epoch ms) in the device's local calendar. */
export function localDayKeyOfInstant(epochMs: number): DayKey {
  const d = new Date(epochMs);
  return formatDayKey(d.getFullYear(), d.getMonth() + 1, d.getDate());
}

/** kind-year-month-day-detail with unpadded numbers, e.g. supermoon-2025-10-7-supermoon. */
export function astroEventKey(event: AstroEvent): string {
  const [year, month, day] = parseDayKey(event.date);
  return [event.kind, year, month, day, event.detail].join("-");
}

const byText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** The year's events of the selected kinds, by date and then by detail. */
export function astroEventsInYear(table: AstroTable, year: number, kinds: readonly AstroAlertKind[]): AstroEvent[] {
  if (year < table.first || year > table.last) return [];
  const events: AstroEvent[] = [];
  if (kinds.includes("solsticesAndEquinoxes")) {
    for (const [date, detail] of table.quarters) {
      if (parseDayKey(date)[0] === year) events.push({ kind: "solsticesAndEquinoxes", date, detail });
    }
  }
  const supermoons = kinds.includes("supermoon");
  const newAndFull = kinds.includes("newAndFullMoon");
  if (supermoons || newAndFull) {
    // No zone is more than a day from UTC: rows outside these bounds cannot fall in the local year.
    const earliest = Date.UTC(year - 1, 11, 31);
    const latest = Date.UTC(year + 1, 0, 2);
    for (const [instant, kind] of table.moons) {
      if (instant < earliest || instant >= latest) continue;
      const date = localDayKeyOfInstant(instant);
      if (parseDayKey(date)[0] !== year) continue;
      if (kind === "supermoon" && supermoons) events.push({ kind: "supermoon", date, detail: "supermoon" });
      else if (newAndFull) events.push({ kind: "newAndFullMoon", date, detail: kind === "newMoon" ? "newMoon" : "fullMoon" });
    }
  }
  return events.sort((a, b) => byText(a.date, b.date) || byText(a.detail, b.detail));
}

/**
 * The next alerts from fromDay on, in fire-date order: the events of fromDay's
 * year and the next, each fired `lead` days ahead; alerts whose fire date has
 * passed are skipped. The second year is read only while fewer than `cap`
 * alerts were found; a year is always read whole.
 */
export function planAstroAlerts(
  table: AstroTable,
  settings: AstroAlertSettings,
  fromDay: DayKey,
  cap: number = ASTRO_ALERT_CAP,
): AstroAlert[] {
  if (settings.kinds.length === 0) return [];
  const [firstYear] = parseDayKey(fromDay);
  const alerts: AstroAlert[] = [];
  for (const year of [firstYear, firstYear + 1]) {
    for (const event of astroEventsInYear(table, year, settings.kinds)) {
      const fireDate = addDays(-settings.lead, event.date);
      if (fireDate < fromDay) continue;
      alerts.push({ id: `${ASTRO_ALERT_ID_PREFIX}${astroEventKey(event)}-lead${fireDate}`, event, fireDate });
    }
    if (alerts.length >= cap) break;
  }
  // Array.prototype.sort is stable: equal fire dates keep the event order.
  return alerts.sort((a, b) => byText(a.fireDate, b.fireDate)).slice(0, cap);
}
