/**
 * Sunrise, sunset, solar noon and day length at a place, in whole minutes
 * after local clock midnight for a given UTC offset. Minutes are not reduced
 * into the day: a sunrise before midnight is negative, a sunset after the next
 * midnight is 1440 or more.
 */
import { normalizeDegrees, wrapSignedDegrees } from "./angles";
import { deltaTSeconds, SECONDS_PER_DAY } from "./deltaT";
import { julianDay } from "./julianDay";
import { DEG, roundHalfAway } from "./numeric";
import { julianCenturies, trueObliquity } from "./nutation";
import { sunApparentLongitude } from "./sun";

/** Altitude of the Sun's centre at rising and setting (refraction and semi-diameter), degrees. */
export const SUNRISE_ALTITUDE = -0.8333;

export type PolarState = "normal" | "midnightSun" | "polarNight";

export type SunTimes =
  | {
      readonly sunrise: number;
      readonly sunset: number;
      readonly solarNoon: number;
      readonly daylightMinutes: number;
      readonly polarState: "normal";
    }
  | {
      readonly sunrise: null;
      readonly sunset: null;
      readonly solarNoon: number;
      readonly daylightMinutes: 1440 | 0;
      readonly polarState: "midnightSun" | "polarNight";
    };

/** L₀ in degrees, [0, 360). */
export function sunMeanLongitude(jdTT: number): number {
  const t = julianCenturies(jdTT);
  return normalizeDegrees(280.46646 + 36000.76983 * t + 0.0003032 * t * t);
}

/** Apparent minus mean solar time, minutes. */
export function equationOfTimeMinutes(jdTT: number): number {
  const lambda = sunApparentLongitude(jdTT) * DEG;
  const epsilon = trueObliquity(jdTT) * DEG;
  const rightAscension = Math.atan2(Math.cos(epsilon) * Math.sin(lambda), Math.cos(lambda)) / DEG;
  return 4 * wrapSignedDegrees(sunMeanLongitude(jdTT) - rightAscension);
}

type HalfArc = number | "midnightSun" | "polarNight";

/** Minutes from solar noon to the horizon crossing, with the Sun taken F minutes from clock noon. */
function halfArc(noonJd: number, offsetMinutes: number, latitude: number): HalfArc {
  const x = noonJd + offsetMinutes / 1440;
  const lambda = sunApparentLongitude(x) * DEG;
  const epsilon = trueObliquity(x) * DEG;
  const declination = Math.asin(Math.sin(epsilon) * Math.sin(lambda));
  const phi = latitude * DEG;
  const cosH =
    (Math.sin(SUNRISE_ALTITUDE * DEG) - Math.sin(phi) * Math.sin(declination)) / (Math.cos(phi) * Math.cos(declination));
  if (cosH < -1) return "midnightSun";
  if (cosH > 1) return "polarNight";
  return (Math.acos(cosH) / DEG) * 4;
}

/** One side (−1 sunrise, +1 sunset): two iterations, the second at the first estimate. */
function sideHalfArc(noonJd: number, latitude: number, sign: -1 | 1): HalfArc {
  let h = 0;
  for (let i = 0; i < 2; i++) {
    const arc = halfArc(noonJd, sign * h, latitude);
    if (typeof arc !== "number") return arc;
    h = arc;
  }
  return h;
}

/** Sun times of a date at latitude/longitude (degrees, east positive) on a clock `utcOffsetMinutes` east of UTC. */
export function sunTimes(
  year: number,
  month: number,
  day: number,
  latitude: number,
  longitude: number,
  utcOffsetMinutes: number,
): SunTimes {
  const clockNoonJd = julianDay(year, month, day + 0.5) - utcOffsetMinutes / 1440 + deltaTSeconds(year, month) / SECONDS_PER_DAY;
  const noon = 720 - equationOfTimeMinutes(clockNoonJd) - 4 * longitude + utcOffsetMinutes;
  const rise = sideHalfArc(clockNoonJd, latitude, -1);
  const set = sideHalfArc(clockNoonJd, latitude, 1);
  if (typeof rise !== "number" || typeof set !== "number") {
    const polarState = typeof rise !== "number" ? rise : (set as "midnightSun" | "polarNight");
    return {
      sunrise: null,
      sunset: null,
      solarNoon: roundHalfAway(noon),
      daylightMinutes: polarState === "midnightSun" ? 1440 : 0,
      polarState,
    };
  }
  const sunrise = roundHalfAway(noon - rise);
  const sunset = roundHalfAway(noon + set);
  return { sunrise, sunset, solarNoon: roundHalfAway(noon), daylightMinutes: sunset - sunrise, polarState: "normal" };
}
