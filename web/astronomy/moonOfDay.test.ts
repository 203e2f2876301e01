import { describe, expect, test } from "vitest";
import { moonElongation } from "./moon";
import { localNoonJd } from "./localDays";
import { moonForecast, moonOfDay, nextPrincipalPhases } from "./moonOfDay";
import { MOON_PHASES, nextPhaseInstant, principalPhaseAfter } from "./moonPhases";

const EAST8 = "Etc/GMT-8"; // a fixed zone 8 hours east of UTC

describe("moonOfDay", () => {
  test.each([
    // The new moon of 2024-01-11 11:58 UT: 19:58 local eight hours east, where the noon age still counts from December.
    ["2024-01-11", "UTC", "newMoon", 0.0, 0, 0.0005],
    ["2024-01-11", EAST8, "newMoon", 29.2, 0.0016, 0.0002],
    // The full moon of 2024-01-25 17:54 UT is 01:54 on the 26th eight hours east.
    ["2024-01-25", "UTC", "fullMoon", 14.5, 1, 0.01],
    ["2024-01-25", EAST8, "waxingGibbous", undefined, undefined, 0],
    ["2024-01-26", EAST8, "fullMoon", 15.2, undefined, 0],
    // 13.5° from new moon: outside the window, so the shape between.
    ["2024-01-10", "UTC", "waningCrescent", 28.4, undefined, 0],
    ["2024-01-12", "UTC", "waxingCrescent", 1.1, undefined, 0],
  ] as const)("%s in %s is %s", (date, zone, shape, age, illumination, tolerance) => {
    const day = moonOfDay(date, zone);
    expect(day.date).toBe(date);
    expect(day.shape).toBe(shape);
    if (age !== undefined) expect(day.age).toBe(age);
    if (illumination !== undefined) expect(Math.abs(day.illumination - illumination)).toBeLessThanOrEqual(tolerance);
  });

  test("the elongations at noon behind those shapes", () => {
    expect(moonElongation(localNoonJd("2024-01-25", EAST8))).toBeCloseTo(173.5, 1);
    expect(moonElongation(localNoonJd("2024-01-10", "UTC"))).toBeCloseTo(346.5, 1);
  });
});

describe("nextPrincipalPhases", () => {
  test("in date order, each on its local day", () => {
    expect(nextPrincipalPhases("2024-01-25", EAST8)).toEqual([
      { phase: "fullMoon", date: "2024-01-26" },
      { phase: "lastQuarter", date: "2024-02-03" },
      { phase: "newMoon", date: "2024-02-10" },
      { phase: "firstQuarter", date: "2024-02-16" },
    ]);
  });

  test("a phase earlier on the same day is reported a month later", () => {
    // New moon 2024-01-11 11:58 UT lies before 13:12 UTC.
    expect(nextPrincipalPhases("2024-01-11", "UTC").find((p) => p.phase === "newMoon")?.date).toBe("2024-02-09");
  });

  test("phases after 2100 are dropped", () => {
    expect(nextPrincipalPhases("2100-12-20", "UTC")).toEqual([
      { phase: "lastQuarter", date: "2100-12-24" },
      { phase: "newMoon", date: "2100-12-30" },
    ]);
  });
});

describe("moonForecast", () => {
  test("the days after, ending with 2100", () => {
    expect(moonForecast("2100-12-25", 14, "UTC").map((d) => d.date)).toEqual([
      "2100-12-26", "2100-12-27", "2100-12-28", "2100-12-29", "2100-12-30", "2100-12-31",
    ]);
    expect(moonForecast("2024-01-10", 0, "UTC")).toEqual([moonOfDay("2024-01-11", "UTC")]);
    expect(moonForecast("2024-01-10", 14, EAST8)).toHaveLength(14);
  });
});

describe("principalPhaseAfter", () => {
  test("answers as the search does, whatever was asked before", () => {
    // Starts over three months in a scattered order, and either side of each instant found.
    const t0 = 2_460_310.5; // 2024-01-01
    const starts = Array.from({ length: 90 }, (_, i) => t0 + ((i * 37) % 90) + 0.3);
    for (const phase of MOON_PHASES) {
      const instants = new Set<number>();
      for (const start of starts) {
        const instant = principalPhaseAfter(phase, start);
        expect(instant).toBeCloseTo(nextPhaseInstant(phase, start), 6);
        instants.add(instant);
      }
      for (const instant of instants) {
        for (const start of [instant - 0.051, instant - 0.049, instant - 29.1, instant - 29.3]) {
          expect(principalPhaseAfter(phase, start)).toBeCloseTo(nextPhaseInstant(phase, start), 6);
        }
      }
    }
  });
});
