/**
 * The Moon's geocentric distance, used only to mark supermoons when the
 * sky-event table is generated: the Σr column of Meeus, Table 47.A (the rows
 * whose distance coefficient is non-zero, in table order), on the program's
 * own mean elements.
 */
import { moonArguments, moonPeriodicSum } from "../moon";
import { julianCenturies } from "../nutation";

/** [D, M, M′, F, Σr coefficient in metres]. */
const MOON_DISTANCE_TERMS: readonly (readonly [number, number, number, number, number])[] = [
  [0, 0, 1, 0, -20905355], [2, 0, -1, 0, -3699111], [2, 0, 0, 0, -2955968], [0, 0, 2, 0, -569925],
  [0, 1, 0, 0, 48888], [0, 0, 0, 2, -3149], [2, 0, -2, 0, 246158], [2, -1, -1, 0, -152138],
  [2, 0, 1, 0, -170733], [2, -1, 0, 0, -204586], [0, 1, -1, 0, -129620], [1, 0, 0, 0, 108743],
  [0, 1, 1, 0, 104755], [2, 0, 0, -2, 10321], [0, 0, 1, -2, 79661], [4, 0, -1, 0, -34782],
  [0, 0, 3, 0, -23210], [4, 0, -2, 0, -21636], [2, 1, -1, 0, 24208], [2, 1, 0, 0, 30824],
  [1, 0, -1, 0, -8379], [1, 1, 0, 0, -16675], [2, -1, 1, 0, -12831], [2, 0, 2, 0, -10445],
  [4, 0, 0, 0, -11650], [2, 0, -3, 0, 14403], [0, 1, -2, 0, -7003], [2, -1, -2, 0, 10056],
  [1, 0, 1, 0, 6322], [2, -2, 0, 0, -9884], [0, 1, 2, 0, 5751], [2, -2, -1, 0, -4950],
  [2, 0, 1, -2, 4130], [4, -1, -1, 0, -3958], [3, 0, -1, 0, 3258], [2, 1, 1, 0, 2616],
  [4, -1, -2, 0, -1897], [0, 2, -1, 0, -2117], [2, 2, -1, 0, 2354], [4, 0, 1, 0, -1423],
  [0, 0, 4, 0, -1117], [4, -1, 0, 0, -1571], [1, 0, -2, 0, -1739], [0, 0, 2, -2, -4421],
  [0, 2, 1, 0, 1165], [2, 0, -1, -2, 8752],
];

/** Mean Earth–Moon distance of the theory, km. */
const MEAN_DISTANCE_KM = 385_000.56;

/** Centre-to-centre Earth–Moon distance in km at a JD of TT. */
export function moonDistanceKm(jdTT: number): number {
  const args = moonArguments(julianCenturies(jdTT));
  return MEAN_DISTANCE_KM + moonPeriodicSum(MOON_DISTANCE_TERMS, args, Math.cos) / 1000;
}
