/** The user's display switches and what they pick from a day's record. */
import type { AlmanacDay, AlmanacItem, GridCell } from "./almanacDay";

export const WEEK_NUMBERINGS = ["iso8601", "us", "hidden"] as const;
export type WeekNumbering = (typeof WEEK_NUMBERINGS)[number];

export interface DisplayPrefs {
  readonly weekNumbering: WeekNumbering;
  /** False shows the solar-term fact without the term's exact moment. */
  readonly showSolarTermMoment: boolean;
  /** False leaves the month-command fact out. */
  readonly showMonthCommand: boolean;
  /** The three month-grid switches, worth 1, 2 and 4 in the grid variant. */
  readonly showLunarDay: boolean;
  readonly showSolarTermName: boolean;
  readonly showFestivalAbbr: boolean;
}

export const DEFAULT_DISPLAY_PREFS: DisplayPrefs = Object.freeze({
  weekNumbering: "iso8601",
  showSolarTermMoment: true,
  showMonthCommand: true,
  showLunarDay: true,
  showSolarTermName: true,
  showFestivalAbbr: true,
});

/** The header line for the week-numbering choice; anything unknown shows no week number. */
export function dayHeaderFor(day: AlmanacDay, prefs: DisplayPrefs): string {
  switch (prefs.weekNumbering) {
    case "iso8601":
      return day.headers.iso;
    case "us":
      return day.headers.us;
    default:
      return day.headers.hidden;
  }
}

const isPositionIn = (list: readonly unknown[], position: number) =>
  Number.isInteger(position) && position >= 0 && position < list.length;

/**
 * The day's facts as shown. Both positions refer to the list as stored: the
 * term's text is replaced first, then the month command removed. A position
 * outside the list is ignored rather than failing the day page.
 */
export function visibleAstronomicalItems(day: AlmanacDay, prefs: DisplayPrefs): AlmanacItem[] {
  const items = day.astronomical.map((item) => ({ ...item }));
  const term = day.termWithoutMoment;
  if (!prefs.showSolarTermMoment && term && isPositionIn(items, term.index)) {
    items[term.index] = { ...items[term.index]!, text: term.text };
  }
  const command = day.monthCommandIndex;
  if (!prefs.showMonthCommand && command !== null && isPositionIn(items, command)) {
    items.splice(command, 1);
  }
  return items;
}

/** The grid variant of the three switches, 0 to 7. */
function gridVariant(prefs: DisplayPrefs): number {
  return (prefs.showLunarDay ? 1 : 0) + (prefs.showSolarTermName ? 2 : 0) + (prefs.showFestivalAbbr ? 4 : 0);
}

export function gridCellText(day: AlmanacDay, prefs: DisplayPrefs): GridCell {
  const r = gridVariant(prefs);
  return { text: day.grid[r] ?? null, isTerm: (day.gridIsTerm & (1 << r)) !== 0 };
}
