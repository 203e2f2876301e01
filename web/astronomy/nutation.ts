/**
 * Nutation in the low-accuracy form of Meeus ch. 22 (about 0.5″) and the true
 * obliquity of the ecliptic. T is Julian centuries of TT from J2000.0.
 */
import { DEG } from "./numeric";

/** Julian centuries of TT from J2000.0. */
export function julianCenturies(jdTT: number): number {
  return (jdTT - 2_451_545) / 36_525;
}

/** The node Ω and the mean longitudes L (Sun) and L′ (Moon), in radians. */
function nutationArguments(t: number): { omega: number; l: number; lPrime: number } {
  return {
    omega: (125.04452 - 1934.136261 * t) * DEG,
    l: (280.4665 + 36000.7698 * t) * DEG,
    lPrime: (218.3165 + 481267.8813 * t) * DEG,
  };
}

/** Δψ in degrees. */
export function nutationInLongitude(t: number): number {
  const { omega, l, lPrime } = nutationArguments(t);
  return (-17.2 * Math.sin(omega) - 1.32 * Math.sin(2 * l) - 0.23 * Math.sin(2 * lPrime) + 0.21 * Math.sin(2 * omega)) / 3600;
}

/** Δε in degrees. */
export function nutationInObliquity(t: number): number {
  const { omega, l, lPrime } = nutationArguments(t);
  return (9.2 * Math.cos(omega) + 0.57 * Math.cos(2 * l) + 0.1 * Math.cos(2 * lPrime) - 0.09 * Math.cos(2 * omega)) / 3600;
}

/** ε in degrees: Laskar's mean obliquity (Meeus 22.3) plus Δε. */
export function trueObliquity(jdTT: number): number {
  const t = julianCenturies(jdTT);
  const u = t / 100;
  const arcseconds =
    21.448 +
    u * (-4680.93 + u * (-1.55 + u * (1999.25 + u * (-51.38 + u * (-249.67 + u * (-39.05 + u * (7.12 + u * (27.87 + u * (5.79 + u * 2.45)))))))));
  return 23 + 26 / 60 + arcseconds / 3600 + nutationInObliquity(t);
}
