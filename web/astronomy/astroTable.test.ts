// @vitest-environment node
import { readFileSync } from "node:fs";
import { describe, expect, test } from "vitest";
import { ASTRO_TABLE, MOON_EVENTS, SEASON_EVENTS } from "./astroTable";
import { astroTableModule } from "./generate/astroTableModule";
import { moonDistanceKm } from "./generate/moonDistance";
import { astroTableJson } from "./generate/skyEvents";

const utcDay = (ms: number) => new Date(ms).toISOString().slice(0, 10);
const utcYear = (ms: number) => new Date(ms).getUTCFullYear();

// The generator runs its whole search here; on a busy machine that outlasts the default timeout.
test("the committed table is what the generator makes", { timeout: 60_000 }, () => {
  const committed = readFileSync(new URL("./astroTableData.ts", import.meta.url), "utf8");
  expect(committed).toBe(astroTableModule(astroTableJson()));
});

describe("moon rows", () => {
  test("counts, order and strict alternation", () => {
    const count = (kind: string) => MOON_EVENTS.filter(([, k]) => k === kind).length;
    expect([MOON_EVENTS.length, count("newMoon"), count("fullMoon"), count("supermoon")]).toEqual([2004, 1002, 794, 208]);
    MOON_EVENTS.forEach(([instant, kind], i) => {
      expect(Number.isInteger(instant)).toBe(true);
      if (i === 0) return;
      const [previous, previousKind] = MOON_EVENTS[i - 1]!;
      expect(instant).toBeGreaterThan(previous);
      expect(kind === "newMoon").toBe(previousKind !== "newMoon");
    });
    const perYear = new Map<number, number>();
    for (const [instant] of MOON_EVENTS) perYear.set(utcYear(instant), (perYear.get(utcYear(instant)) ?? 0) + 1);
    expect([...perYear.keys()]).toEqual(Array.from({ length: 81 }, (_, i) => 2020 + i));
    for (const n of perYear.values()) expect([24, 25]).toContain(n);
  });

  test.each([
    ["first row", MOON_EVENTS[0], 1578684073103, "fullMoon"],
    ["first supermoon", MOON_EVENTS.find(([, k]) => k === "supermoon"), 1583776044028, "supermoon"],
    ["last row", MOON_EVENTS.at(-1), 4133894153676, "newMoon"],
  ])("%s within a minute of the published instant", (_, row, instant, kind) => {
    expect(row?.[1]).toBe(kind);
    expect(Math.abs(row![0] - instant)).toBeLessThanOrEqual(60_000);
  });

  test("the distance series on the textbook example (1992 April 12.0 TT: 368,409.7 km)", () => {
    expect(moonDistanceKm(2_448_724.5)).toBeCloseTo(368_409.7, 1);
  });

  test("supermoons: 1 to 3 a year, in runs of two or three, on the known dates", () => {
    const fullMoons = MOON_EVENTS.filter(([, k]) => k !== "newMoon");
    const perYear = new Map<number, number>();
    for (const [instant, kind] of fullMoons) if (kind === "supermoon") perYear.set(utcYear(instant), (perYear.get(utcYear(instant)) ?? 0) + 1);
    const yearsWith = (n: number) => [...perYear.values()].filter((v) => v === n).length;
    expect([perYear.size, yearsWith(3), yearsWith(2), yearsWith(1)]).toEqual([81, 54, 19, 8]);

    const runs: number[] = [];
    let run = 0;
    for (const [, kind] of fullMoons) {
      if (kind === "supermoon") run++;
      else if (run > 0) runs.push(run), (run = 0);
    }
    if (run > 0) runs.push(run);
    for (const r of runs) expect([2, 3]).toContain(r);

    const kindOn = (day: string) => fullMoons.find(([instant]) => utcDay(instant) === day)?.[1];
    expect(["2020-03-09", "2025-10-07", "2025-11-05", "2025-12-04", "2026-11-24", "2026-12-24", "2027-01-22"].map(kindOn)).toEqual(
      Array(7).fill("supermoon"),
    );
    expect(kindOn("2026-01-03")).toBe("fullMoon");
  });
});

describe("season rows", () => {
  test("four a year in order, dated in UTC+8", () => {
    expect([ASTRO_TABLE.first, ASTRO_TABLE.last, SEASON_EVENTS.length]).toEqual([2020, 2100, 324]);
    const order = ["springEquinox", "summerSolstice", "autumnEquinox", "winterSolstice"];
    SEASON_EVENTS.forEach(([date, detail], i) => {
      expect(detail).toBe(order[i % 4]);
      expect(Number(date.slice(0, 4))).toBe(2020 + Math.floor(i / 4));
    });
    expect(SEASON_EVENTS[0]).toEqual(["2020-03-20", "springEquinox"]);
    expect(SEASON_EVENTS.at(-1)).toEqual(["2100-12-22", "winterSolstice"]);
    // 2021-09-22 19:21 UTC is already the 23rd in UTC+8.
    expect(SEASON_EVENTS[6]).toEqual(["2021-09-23", "autumnEquinox"]);
  });
});
