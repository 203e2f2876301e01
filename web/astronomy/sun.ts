/** The Sun's apparent geocentric longitude from the abridged VSOP87 Earth series. */
import { normalizeDegrees } from "./angles";
import { EARTH_L0, EARTH_L1, EARTH_L2, EARTH_L3, EARTH_L4, EARTH_L5, EARTH_R0, EARTH_R1, EARTH_R2, type VsopSeries } from "./earthVsop";
import { julianCenturies, nutationInLongitude } from "./nutation";

const EARTH_L = [EARTH_L0, EARTH_L1, EARTH_L2, EARTH_L3, EARTH_L4, EARTH_L5] as const;
const EARTH_R = [EARTH_R0, EARTH_R1, EARTH_R2] as const;

/** Σₖ τᵏ Σ A cos(B + C τ) × 10⁻⁸, series k carrying τᵏ; τ in Julian millennia of TT from J2000.0. */
export function vsopSum(seriesList: readonly VsopSeries[], tau: number): number {
  let total = 0;
  let power = 1;
  for (const series of seriesList) {
    let sum = 0;
    for (const [a, b, c] of series) sum += a * Math.cos(b + c * tau);
    total += sum * power;
    power *= tau;
  }
  return total * 1e-8;
}

/** λ☉ in degrees, [0, 360): geometric longitude plus aberration and Δψ, no FK5 correction. */
export function sunApparentLongitude(jdTT: number): number {
  const t = julianCenturies(jdTT);
  const tau = t / 10;
  const radius = vsopSum(EARTH_R, tau); // AU
  const heliocentric = vsopSum(EARTH_L, tau) % (2 * Math.PI); // radians, sign kept
  const geometric = (heliocentric * 180) / Math.PI + 180;
  const aberration = -20.4898 / radius / 3600;
  return normalizeDegrees(geometric + aberration + nutationInLongitude(t));
}

