/** Principal phases of the Moon: their instants, and the Moon's age and lit fraction at an instant. */
import { normalizeDegrees, wrapDegrees } from "./angles";
import { moonElongation } from "./moon";
import { DEG } from "./numeric";

export const MOON_PHASES = ["newMoon", "firstQuarter", "fullMoon", "lastQuarter"] as const;
export type MoonPhase = (typeof MOON_PHASES)[number];

/** The Moon's elongation from the Sun at each principal phase, degrees. */
export const PHASE_ELONGATIONS: Readonly<Record<MoonPhase, number>> = {
  newMoon: 0,
  firstQuarter: 90,
  fullMoon: 180,
  lastQuarter: 270,
};

/** Mean synodic month, days. */
export const SYNODIC_MONTH = 29.530588861;

export type IntermediateShape = "waxingCrescent" | "waxingGibbous" | "waningGibbous" | "waningCrescent";

/** Mean rate of the elongation, degrees per day. */
const ELONGATION_RATE = 360 / SYNODIC_MONTH;

/**
 * JD of TT of the first instant of `phase` after jd0 + 0.05 days: one step
 * forward by the remaining elongation (at most a month), then up to twelve
 * corrections until within 10⁻⁷ degrees.
 */
export function nextPhaseInstant(phase: MoonPhase, jd0: number): number {
  const target = PHASE_ELONGATIONS[phase];
  let t = jd0 + 0.05;
  t += normalizeDegrees(target - moonElongation(t)) / ELONGATION_RATE;
  for (let i = 0; i < 12; i++) {
    const delta = wrapDegrees(target - moonElongation(t));
    if (Math.abs(delta) < 1e-7) break;
    t += delta / ELONGATION_RATE;
  }
  return t;
}

/**
 * Less than the shortest time between two instants of one phase (29.18 days
 * from 1900 to 2100): an instant this soon after a search's start is the first
 * one after it, whatever start it was found from.
 */
const SURELY_FIRST_DAYS = 29;
/** The instants of each phase found by principalPhaseAfter, ascending; a few thousand at most. */
const foundInstants: Readonly<Record<MoonPhase, number[]>> = {
  newMoon: [],
  firstQuarter: [],
  fullMoon: [],
  lastQuarter: [],
};

/**
 * `nextPhaseInstant`, answered from an instant found before when that one is
 * surely the first after jd0 + 0.05 days: the day page asks for the same few
 * instants day after day.
 */
export function principalPhaseAfter(phase: MoonPhase, jd0: number): number {
  const start = jd0 + 0.05;
  const found = foundInstants[phase];
  // The first instant found after start.
  let low = 0;
  let high = found.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (found[middle]! <= start) low = middle + 1;
    else high = middle;
  }
  const known = found[low];
  if (known !== undefined && known - start < SURELY_FIRST_DAYS) return known;
  const instant = nextPhaseInstant(phase, jd0);
  // Another instant of the phase lies a month away, not this close to a known one.
  if (instant > start && instant < (known ?? Infinity) - 1) found.splice(low, 0, instant);
  return instant;
}

/** Age in days since new moon and the illuminated fraction of the disc, unrounded, at elongation `e` (degrees). */
export function moonAgeAndIllumination(e: number): { age: number; illumination: number } {
  return { age: (e / 360) * SYNODIC_MONTH, illumination: (1 - Math.cos(e * DEG)) / 2 };
}

/** The shape between principal phases for an elongation in degrees. */
export function intermediateShape(elongation: number): IntermediateShape {
  if (elongation < 90) return "waxingCrescent";
  if (elongation < 180) return "waxingGibbous";
  if (elongation < 270) return "waningGibbous";
  return "waningCrescent";
}
