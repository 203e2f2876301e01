/** The Moon's apparent longitude (Meeus ch. 47, longitude only) and its elongation from the Sun. */
import { normalizeDegrees } from "./angles";
import { MOON_LONGITUDE_TERMS } from "./moonTerms";
import { DEG } from "./numeric";
import { julianCenturies, nutationInLongitude } from "./nutation";
import { sunApparentLongitude } from "./sun";

/** The mean elements of Meeus 47.1–47.5 in degrees (not reduced) and the eccentricity factor E. */
export interface MoonArguments {
  readonly lPrime: number;
  readonly d: number;
  readonly m: number;
  readonly mPrime: number;
  readonly f: number;
  readonly e: number;
}

/** The mean elements at T, Julian centuries of TT from J2000.0. */
export function moonArguments(t: number): MoonArguments {
  const t2 = t * t;
  const t3 = t2 * t;
  const t4 = t3 * t;
  return {
    lPrime: 218.3164477 + 481267.88123421 * t - 0.0015786 * t2 + t3 / 538_841 - t4 / 65_194_000,
    d: 297.8501921 + 445267.1114034 * t - 0.0018819 * t2 + t3 / 545_868 - t4 / 113_065_000,
    m: 357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24_490_000,
    mPrime: 134.9633964 + 477198.8675055 * t + 0.0087414 * t2 + t3 / 69_699 - t4 / 14_712_000,
    f: 93.272095 + 483202.0175233 * t - 0.0036539 * t2 - t3 / 3_526_000 + t4 / 863_310_000,
    e: 1 - 0.002516 * t - 0.0000074 * t2,
  };
}

/** Σ coefficient × E^|m| × sin(d·D + m·M + m′·M′ + f·F) over a table of [D, M, M′, F, coefficient] rows. */
export function moonPeriodicSum(
  rows: readonly (readonly [number, number, number, number, number])[],
  args: MoonArguments,
  trig: (x: number) => number,
): number {
  const d = args.d * DEG;
  const m = args.m * DEG;
  const mPrime = args.mPrime * DEG;
  const f = args.f * DEG;
  let sum = 0;
  for (const [kd, km, kmp, kf, coefficient] of rows) {
    const factor = km === 0 ? 1 : km === 1 || km === -1 ? args.e : args.e * args.e;
    sum += coefficient * factor * trig(kd * d + km * m + kmp * mPrime + kf * f);
  }
  return sum;
}

/** λ☾ in degrees, [0, 360). The planetary and flattening terms of Meeus 47 are left out. */
export function moonLongitude(jdTT: number): number {
  const t = julianCenturies(jdTT);
  const args = moonArguments(t);
  const sigmaL = moonPeriodicSum(MOON_LONGITUDE_TERMS, args, Math.sin); // millionths of a degree
  return normalizeDegrees(args.lPrime + sigmaL / 1_000_000 + nutationInLongitude(t));
}

/** λ☾ − λ☉ in [0, 360): 0 at new moon, 90 first quarter, 180 full, 270 last quarter. */
export function moonElongation(jdTT: number): number {
  return normalizeDegrees(moonLongitude(jdTT) - sunApparentLongitude(jdTT));
}
