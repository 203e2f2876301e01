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

/** Age in days since new moon and the illuminated fraction of the disc, unrounded. */
export function moonAgeAndIllumination(jdTT: number): { age: number; illumination: number } {
  const e = moonElongation(jdTT);
  return { age: (e / 360) * SYNODIC_MONTH, illumination: (1 - Math.cos(e * DEG)) / 2 };
}

/** The shape between principal phases for an elongation in degrees. */
export function intermediateShape(elongation: number): IntermediateShape {
  if (elongation < 90) return "waxingCrescent";
  if (elongation < 180) return "waxingGibbous";
  if (elongation < 270) return "waningGibbous";
  return "waningCrescent";
}
