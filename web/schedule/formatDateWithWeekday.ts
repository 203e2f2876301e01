import { MS_PER_DAY, dayNumber, type DayKey } from "../calendar-core/dayKey";
import type { UiLanguage } from "../words/languages";

interface DateFormatters {
  readonly date: Intl.DateTimeFormat;
  readonly weekday: Intl.DateTimeFormat;
}

// Building a formatter is the costly step and lists format many dates.
const formatters = new Map<UiLanguage, DateFormatters>();

function formattersFor(language: UiLanguage): DateFormatters {
  let found = formatters.get(language);
  if (!found) {
    found = {
      date: new Intl.DateTimeFormat(language, { dateStyle: "medium", timeZone: "UTC" }),
      weekday: new Intl.DateTimeFormat(language, { weekday: "short", timeZone: "UTC" }),
    };
    formatters.set(language, found);
  }
  return found;
}

/** The day as the UI language's medium date, " · ", and its short weekday name. */
export function formatDateWithWeekday(language: UiLanguage, day: DayKey): string {
  // Midnight of the date in UTC, formatted in UTC: the same date and weekday
  // as local midnight, and no cached formatter is tied to the zone it met first.
  const midnight = dayNumber(day) * MS_PER_DAY;
  const { date: dateFormat, weekday } = formattersFor(language);
  return `${dateFormat.format(midnight)} · ${weekday.format(midnight)}`;
}
