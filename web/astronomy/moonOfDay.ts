/** The Moon of a local day: its shape, age and lit fraction, the next principal phases, a forecast. */
import { addDays, parseDayKey, SUPPORTED_YEARS, type DayKey } from "../calendar-core/dayKey";
import { localMidnightJd, localNoonJd, zonedDayKeyOfJd } from "./localDays";
import { moonElongation } from "./moon";
import {
  intermediateShape,
  moonAgeAndIllumination,
  MOON_PHASES,
  PHASE_ELONGATIONS,
  principalPhaseAfter,
  type IntermediateShape,
  type MoonPhase,
} from "./moonPhases";
import { roundHalfAway } from "./numeric";

export type MoonShape = MoonPhase | IntermediateShape;

export interface MoonDay {
  readonly date: DayKey;
  readonly shape: MoonShape;
  /** Days since new moon at local noon, one decimal. */
  readonly age: number;
  /** Lit fraction of the disc at local noon, 0–1, unrounded. */
  readonly illumination: number;
}

/** A principal phase and the local day its instant falls on. */
export interface MoonPhaseDate {
  readonly phase: MoonPhase;
  readonly date: DayKey;
}

/** Within this many degrees of a principal phase, look for the phase's instant on the day. */
const PHASE_WINDOW_DEGREES = 10;

export function dayInSupportedYears(dayKey: DayKey): boolean {
  const [year] = parseDayKey(dayKey);
  return year >= SUPPORTED_YEARS.lower && year <= SUPPORTED_YEARS.upper;
}

/**
 * The day's shape from the elongation e at local noon: a principal phase only
 * when that phase's instant falls on the local day, otherwise the shape between.
 */
export function moonShapeOfDay(dayKey: DayKey, elongation: number, zone: string): MoonShape {
  let best: MoonPhase = MOON_PHASES[0];
  let bestDistance = Infinity;
  for (const phase of MOON_PHASES) {
    let distance = Math.abs(elongation - PHASE_ELONGATIONS[phase]);
    if (distance > 180) distance = 360 - distance;
    if (distance < bestDistance) {
      best = phase;
      bestDistance = distance;
    }
  }
  if (bestDistance > PHASE_WINDOW_DEGREES) return intermediateShape(elongation);
  // The search starts 0.05 days after its argument, so this begins just before local midnight.
  const instant = principalPhaseAfter(best, localMidnightJd(dayKey, zone) - 0.1);
  return zonedDayKeyOfJd(instant, zone) === dayKey ? best : intermediateShape(elongation);
}

export function moonOfDay(dayKey: DayKey, zone: string): MoonDay {
  const jd = localNoonJd(dayKey, zone);
  const elongation = moonElongation(jd);
  const { age, illumination } = moonAgeAndIllumination(elongation);
  return { date: dayKey, shape: moonShapeOfDay(dayKey, elongation, zone), age: roundHalfAway(age * 10) / 10, illumination };
}

/**
 * The local days of the next instant of each principal phase after 13:12 local
 * time (noon plus the search's 0.05 days), in date order; a phase earlier on
 * the same day is reported a month later. Days past 2100 are dropped.
 */
export function nextPrincipalPhases(dayKey: DayKey, zone: string): MoonPhaseDate[] {
  const jd = localNoonJd(dayKey, zone);
  return MOON_PHASES.map((phase) => ({ phase, date: zonedDayKeyOfJd(principalPhaseAfter(phase, jd), zone) }))
    .filter((entry) => dayInSupportedYears(entry.date))
    .sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

/** The Moon of the `count` days after dayKey (at least one), ending early after 2100. */
export function moonForecast(dayKey: DayKey, count: number, zone: string): MoonDay[] {
  const days: MoonDay[] = [];
  for (let i = 1; i <= Math.max(1, count); i++) {
    const day = addDays(i, dayKey);
    if (!dayInSupportedYears(day)) break;
    days.push(moonOfDay(day, zone));
  }
  return days;
}
