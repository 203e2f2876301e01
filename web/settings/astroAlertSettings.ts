/** The settings of astronomical-event alerts, kept in the settings record. */
import { daysBetween, type DayKey } from "../calendar-core/dayKey";

/** The alert kinds, in the order of the settings screen. */
export const ASTRO_ALERT_KINDS = ["solsticesAndEquinoxes", "supermoon", "newAndFullMoon"] as const;
export type AstroAlertKind = (typeof ASTRO_ALERT_KINDS)[number];

/** Days of advance notice offered for sky events. */
export const ASTRO_LEAD_DAYS = [0, 1, 3, 7] as const;
export type AstroLeadDays = (typeof ASTRO_LEAD_DAYS)[number];

export interface AstroAlertSettings {
  /** The chosen kinds, in the order the user switched them on. */
  readonly kinds: readonly AstroAlertKind[];
  readonly lead: AstroLeadDays;
}

export const DEFAULT_ASTRO_ALERTS: AstroAlertSettings = Object.freeze({ kinds: Object.freeze([]), lead: 1 });

/** Whole days from an alert's fire date to its event's date. */
export function astroAlertLeadDays(alert: { readonly fireDate: DayKey; readonly event: { readonly date: DayKey } }): number {
  return daysBetween(alert.fireDate, alert.event.date);
}
