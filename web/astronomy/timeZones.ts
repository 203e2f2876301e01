/**
 * Time-zone arithmetic through the platform's time-zone data: one date
 * formatter per IANA zone, created on first use and kept for the run
 * (creating one is the expensive step; each offset is then one formatting call).
 */
import { formatDayKey, type DayKey } from "../calendar-core/dayKey";

const zoneFormatters = new Map<string, Intl.DateTimeFormat>();

function zoneFormatter(zone: string): Intl.DateTimeFormat {
  let formatter = zoneFormatters.get(zone);
  if (!formatter) {
    // h23: midnight is hour 0, never 24.
    formatter = new Intl.DateTimeFormat("en-US", {
      timeZone: zone,
      hourCycle: "h23",
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
      second: "2-digit",
    });
    zoneFormatters.set(zone, formatter);
  }
  return formatter;
}

/** The device's zone as last read, with the clock's UTC offset at that moment. */
let deviceZone: { readonly zone: string; readonly offset: number } | null = null;

// Reading the zone builds a formatter, too slow for every drawing. A zone is
// changed in the system's settings, away from this window, so the zone is read
// again once the window has the focus or is shown again; a zone the system
// changes by itself (a traveller's) moves the clock's offset, which is cheap to check.
if (typeof window !== "undefined") {
  const forget = () => {
    deviceZone = null;
  };
  window.addEventListener("focus", forget);
  document.addEventListener("visibilitychange", forget);
}

/**
 * The device's IANA zone as the platform names it now ("UTC" when it names
 * none), read afresh: for work that must not miss a change of zone.
 */
export function readDeviceTimeZone(): string {
  return new Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
}

/** The device's IANA zone; "UTC" when the platform names none. */
export function deviceTimeZone(): string {
  const offset = new Date().getTimezoneOffset();
  if (deviceZone?.offset !== offset) deviceZone = { zone: readDeviceTimeZone(), offset };
  return deviceZone.zone;
}

/** Whole minutes east of UTC in `zone` at the instant `epochMs`. */
export function zoneOffsetMinutes(zone: string, epochMs: number): number {
  const fields: Partial<Record<Intl.DateTimeFormatPartTypes, number>> = {};
  for (const part of zoneFormatter(zone).formatToParts(epochMs)) {
    if (part.type !== "literal") fields[part.type] = Number(part.value);
  }
  const local = Date.UTC(
    fields.year ?? Number.NaN,
    (fields.month ?? Number.NaN) - 1,
    fields.day,
    fields.hour,
    fields.minute,
    fields.second,
  );
  // The formatter drops milliseconds, so compare with the instant floored to
  // the second; rounding to the minute absorbs offsets with seconds (local
  // mean times such as +8:05:43 give +486).
  return Math.round((local - Math.floor(epochMs / 1000) * 1000) / 60_000);
}

/** Epoch milliseconds of the wall-clock time hour:00 of a date in `zone`. */
export function zonedWallTimeToUtc(zone: string, year: number, month: number, day: number, hour: number): number {
  const guess = Date.UTC(year, month - 1, day, hour);
  const first = guess - zoneOffsetMinutes(zone, guess) * 60_000;
  return guess - zoneOffsetMinutes(zone, first) * 60_000;
}

/** The local date in `zone` of an instant. */
export function zonedDayKey(zone: string, epochMs: number): DayKey {
  const shifted = new Date(epochMs + zoneOffsetMinutes(zone, epochMs) * 60_000);
  return formatDayKey(shifted.getUTCFullYear(), shifted.getUTCMonth() + 1, shifted.getUTCDate());
}

