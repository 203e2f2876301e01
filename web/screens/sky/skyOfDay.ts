/**
 * What the sky card shows of a day, worked out once per day, zone and city and
 * kept for the run: the calendar prepares the days of the shown month ahead,
 * so selecting one of them finds its sky ready.
 */
import type { DayKey } from "../../calendar-core/dayKey";
import { citySunTimes, type City, type CitySunTimes } from "../../astronomy/cities";
import { moonOfDay, nextPrincipalPhases, type MoonDay, type MoonPhaseDate } from "../../astronomy/moonOfDay";

export interface MoonOfDay {
  readonly moon: MoonDay;
  /** The next principal phases after the day's local noon, in date order. */
  readonly phases: readonly MoonPhaseDate[];
}

/** A few months of days back and forth, for a few zones or cities; the oldest answer goes first. */
const KEPT_ANSWERS = 256;

function keptAnswers<T>(): (key: string, compute: () => T) => T {
  const kept = new Map<string, T>();
  return (key, compute) => {
    let answer = kept.get(key);
    if (answer === undefined) {
      answer = compute();
      if (kept.size >= KEPT_ANSWERS) kept.delete(kept.keys().next().value!);
      kept.set(key, answer);
    }
    return answer;
  };
}

const moons = keptAnswers<MoonOfDay>();
const suns = keptAnswers<CitySunTimes>();

/** The Moon of a local day in `zone` and the next principal phases from it. */
export function moonOfDayKept(date: DayKey, zone: string): MoonOfDay {
  return moons(`${zone} ${date}`, () => ({ moon: moonOfDay(date, zone), phases: nextPrincipalPhases(date, zone) }));
}

/** `citySunTimes` of one of the table's cities. */
export function citySunTimesKept(city: City, date: DayKey): CitySunTimes {
  return suns(`${city.key} ${date}`, () => citySunTimes(city, date));
}
