/** Reductions of angles in degrees. */

/** Into [0, 360). */
export function normalizeDegrees(a: number): number {
  const r = a % 360;
  return r < 0 ? r + 360 : r;
}

/** Into (−180, 180]: the signed difference to steer a search by. */
export function wrapDegrees(a: number): number {
  const r = normalizeDegrees(a);
  return r > 180 ? r - 360 : r;
}

/** Into [−180, 180], keeping the sign of the remainder; used by the equation of time. */
export function wrapSignedDegrees(a: number): number {
  const r = a % 360;
  if (r > 180) return r - 360;
  if (r < -180) return r + 360;
  return r;
}
