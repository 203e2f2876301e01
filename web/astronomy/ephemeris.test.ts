import { expect, test } from "vitest";
import { normalizeDegrees, wrapDegrees, wrapSignedDegrees } from "./angles";
import { EARTH_L0, EARTH_L1, EARTH_L2, EARTH_L3, EARTH_L4, EARTH_L5, EARTH_R0, EARTH_R1, EARTH_R2 } from "./earthVsop";
import { moonElongation, moonLongitude } from "./moon";
import { MOON_LONGITUDE_TERMS } from "./moonTerms";
import { nutationInLongitude, trueObliquity } from "./nutation";
import { sunApparentLongitude, vsopSum } from "./sun";

test("the series tables have their published lengths and telling rows", () => {
  const lengths = [EARTH_L0, EARTH_L1, EARTH_L2, EARTH_L3, EARTH_L4, EARTH_L5, EARTH_R0, EARTH_R1, EARTH_R2, MOON_LONGITUDE_TERMS].map((t) => t.length);
  expect(lengths).toEqual([64, 34, 20, 7, 3, 1, 33, 10, 6, 59]);
  expect([EARTH_L0[0], EARTH_L0[1], EARTH_L0.at(-1)]).toEqual([[175347046, 0, 0], [3341656, 4.6692568, 6283.07585], [25, 3.16, 4690.48]]);
  expect([EARTH_L1[0], EARTH_L5[0], EARTH_R0[0], EARTH_R0.at(-1)]).toEqual([[628331966747, 0, 0], [1, 3.14, 0], [100013989, 0, 0], [36, 1.67, 12036.46]]);
  expect([MOON_LONGITUDE_TERMS[0], MOON_LONGITUDE_TERMS.at(-1)]).toEqual([[0, 0, 1, 0, 6288774], [2, 0, 3, 0, 294]]);
});

test("the Sun on 1992 October 13.0 TT", () => {
  const tau = (2_448_908.5 - 2_451_545) / 365_250;
  expect(vsopSum([EARTH_L0, EARTH_L1, EARTH_L2, EARTH_L3, EARTH_L4, EARTH_L5], tau)).toBeCloseTo(-43.634848, 6);
  expect(vsopSum([EARTH_R0, EARTH_R1, EARTH_R2], tau)).toBeCloseTo(0.997606, 6);
  expect(sunApparentLongitude(2_448_908.5)).toBeCloseTo(199.9061, 4);
});

test("Sun, Moon and elongation at J2000.0; the Moon on 1992 April 12.0 TT", () => {
  expect(sunApparentLongitude(2_451_545)).toBeCloseTo(280.3681, 4);
  expect(moonLongitude(2_451_545)).toBeCloseTo(223.3095, 4);
  expect(moonElongation(2_451_545)).toBeCloseTo(302.9414, 4);
  expect(moonLongitude(2_448_724.5)).toBeCloseTo(133.1652, 4);
  expect(nutationInLongitude((2_448_724.5 - 2_451_545) / 36_525)).toBeCloseTo(0.004579, 6);
});

test("true obliquity and nutation", () => {
  expect(trueObliquity(2_451_545)).toBeCloseTo(23.43769, 5);
  expect(trueObliquity(2_446_895.5)).toBeCloseTo(23.44358, 5);
  expect(nutationInLongitude((2_446_895.5 - 2_451_545) / 36_525) * 3600).toBeCloseTo(-3.86, 2);
});

test("angle reductions", () => {
  expect([normalizeDegrees(-30), normalizeDegrees(360), normalizeDegrees(-720.5)]).toEqual([330, 0, 359.5]);
  expect([wrapDegrees(180), wrapDegrees(190), wrapDegrees(-180)]).toEqual([180, -170, 180]);
  expect([wrapSignedDegrees(-180), wrapSignedDegrees(181), wrapSignedDegrees(-181), wrapSignedDegrees(540)]).toEqual([-180, -179, 179, 180]);
});
