/** Numeric helpers shared by the whole astronomy code. */

/** Degrees to radians. */
export const DEG = Math.PI / 180;

/** Rounds toward zero: the INT of the classical almanac formulas. */
export const truncate = Math.trunc;

/** Nearest integer, halves away from zero (2.5 → 3, −2.5 → −3); shown minutes and ages use it. */
export function roundHalfAway(x: number): number {
  return Math.sign(x) * Math.round(Math.abs(x));
}
