import { afterAll, beforeAll, describe, expect, test } from "vitest";
import type { AstroAlertSettings } from "../settings/astroAlertSettings";
import { astroAlertText } from "./astroAlertText";
import { ASTRO_ALERT_CAP, astroEventKey, astroEventsInYear, localDayKeyOfInstant, planAstroAlerts } from "./astroAlerts";
import { ASTRO_TABLE } from "./astroTable";

const ALL = ["solsticesAndEquinoxes", "supermoon", "newAndFullMoon"] as const;
const settings = (kinds: AstroAlertSettings["kinds"], lead: AstroAlertSettings["lead"]): AstroAlertSettings => ({ kinds, lead });
const dates = (events: readonly { date: string }[]) => events.map((e) => e.date);

// The device zone decides the day of a moon event; run everything eight hours east of UTC and in UTC.
describe.each([
  { zone: "Asia/Shanghai", east: true },
  { zone: "UTC", east: false },
])("device zone $zone", ({ zone, east }) => {
  const saved = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = zone;
  });
  afterAll(() => {
    if (saved === undefined) delete process.env.TZ;
    else process.env.TZ = saved;
  });

  test("the zone is in force", () => {
    expect(localDayKeyOfInstant(Date.UTC(2028, 11, 31, 16, 48))).toBe(east ? "2029-01-01" : "2028-12-31");
  });

  test("supermoons with lead 1 from 2025-09-30: this year and next only", () => {
    const alerts = planAstroAlerts(ASTRO_TABLE, settings(["supermoon"], 1), "2025-09-30");
    expect(dates(alerts.map((a) => a.event))).toEqual(["2025-10-07", "2025-11-05", east ? "2025-12-05" : "2025-12-04", "2026-11-24", "2026-12-24"]);
    expect(alerts.map((a) => a.fireDate)).toEqual(alerts.map((a) => a.event.date).map((d) => new Date(Date.parse(d) - 86_400_000).toISOString().slice(0, 10)));
    expect(alerts[0]?.id).toBe("astro-supermoon-2025-10-7-supermoon-lead2025-10-06");
  });

  test("which kinds yield which events", () => {
    const moonsOnly = astroEventsInYear(ASTRO_TABLE, 2025, ["newAndFullMoon"]);
    expect(moonsOnly.every((e) => e.kind === "newAndFullMoon")).toBe(true);
    expect(moonsOnly.filter((e) => e.detail === "fullMoon").map((e) => e.date)).toContain("2025-10-07");
    expect(astroEventsInYear(ASTRO_TABLE, 2025, ["supermoon"]).map((e) => e.detail)).toEqual(["supermoon", "supermoon", "supermoon"]);
    const both = astroEventsInYear(ASTRO_TABLE, 2025, ["supermoon", "newAndFullMoon"]);
    expect(both.filter((e) => e.date === "2025-10-07").map((e) => e.kind)).toEqual(["supermoon"]);
    expect(both).toHaveLength(moonsOnly.length);
    expect(astroEventsInYear(ASTRO_TABLE, 2025, ["solsticesAndEquinoxes"]).map((e) => e.detail)).toEqual([
      "springEquinox", "summerSolstice", "autumnEquinox", "winterSolstice",
    ]);
  });

  test("a new moon and the summer solstice on one day: by detail", () => {
    const sameDay = astroEventsInYear(ASTRO_TABLE, 2020, ALL).filter((e) => e.date === "2020-06-21");
    expect(sameDay.map((e) => e.detail)).toEqual(["newMoon", "summerSolstice"]);
  });

  test("a full moon at the turn of the year belongs to the local year; equinoxes keep their UTC+8 date", () => {
    const fullMoon = (year: number) => astroEventsInYear(ASTRO_TABLE, year, ["newAndFullMoon"]).filter((e) => e.detail === "fullMoon");
    expect(fullMoon(2029).some((e) => e.date === "2029-01-01")).toBe(east);
    expect(fullMoon(2028).some((e) => e.date === "2028-12-31")).toBe(!east);
    expect(astroEventsInYear(ASTRO_TABLE, 2021, ["solsticesAndEquinoxes"])[2]?.date).toBe("2021-09-23");
  });

  test("nothing outside the table or without kinds", () => {
    expect(astroEventsInYear(ASTRO_TABLE, 2019, ALL)).toEqual([]);
    expect(astroEventsInYear(ASTRO_TABLE, 2101, ALL)).toEqual([]);
    expect(planAstroAlerts(ASTRO_TABLE, settings([], 1), "2025-01-01")).toEqual([]);
    expect(planAstroAlerts(ASTRO_TABLE, settings(ALL, 0), "2101-01-01")).toEqual([]);
    const last = planAstroAlerts(ASTRO_TABLE, settings(["solsticesAndEquinoxes"], 0), "2100-01-01");
    expect(last.map((a) => a.event.date)).toEqual(["2100-03-20", "2100-06-21", "2100-09-23", "2100-12-22"]);
  });

  test("lead 7 from 2025-12-28: early January is planned, past fire dates are skipped", () => {
    const alerts = planAstroAlerts(ASTRO_TABLE, settings(["newAndFullMoon", "solsticesAndEquinoxes"], 7), "2025-12-28");
    // The full moon of 2026-01-03 would fire on 2025-12-27, the day before.
    expect(alerts.some((a) => a.event.date === "2026-01-03")).toBe(false);
    // New moon 2026-01-18 19:52 UTC.
    expect(alerts[0]).toMatchObject(
      east ? { event: { detail: "newMoon", date: "2026-01-19" }, fireDate: "2026-01-12" } : { event: { detail: "newMoon", date: "2026-01-18" }, fireDate: "2026-01-11" },
    );
    expect(alerts).toHaveLength(ASTRO_ALERT_CAP);
  });

  test("the cap: the first six by fire date, read across the turn of the year when needed", () => {
    const fromMarch = planAstroAlerts(ASTRO_TABLE, settings(ALL, 3), "2025-03-01");
    expect(fromMarch).toHaveLength(6);
    expect(fromMarch.map((a) => a.fireDate)).toEqual([...fromMarch.map((a) => a.fireDate)].sort());
    expect(fromMarch[0]!.fireDate >= "2025-03-01").toBe(true);
    const late = planAstroAlerts(ASTRO_TABLE, settings(["solsticesAndEquinoxes"], 0), "2025-12-01", 3);
    expect(late.map((a) => a.event.date)).toEqual(["2025-12-21", "2026-03-20", "2026-06-21"]);
    expect(late.map((a) => a.id)).toEqual([
      "astro-solsticesAndEquinoxes-2025-12-21-winterSolstice-lead2025-12-21",
      "astro-solsticesAndEquinoxes-2026-3-20-springEquinox-lead2026-03-20",
      "astro-solsticesAndEquinoxes-2026-6-21-summerSolstice-lead2026-06-21",
    ]);
  });
});

describe("astroAlertText", () => {
  const alert = (lead: number, kind: "supermoon" | "newAndFullMoon") => {
    const fire = new Date(Date.UTC(2025, 9, 7 - lead)).toISOString().slice(0, 10);
    const event = kind === "supermoon" ? ({ kind, date: "2025-10-07", detail: "supermoon" } as const) : ({ kind, date: "2025-10-07", detail: "fullMoon" } as const);
    return { id: "x", event, fireDate: fire as `${number}-${number}-${number}` };
  };

  test.each([
    [0, "supermoon", "Supermoon", "Today, 10/7 — Supermoon"],
    [1, "supermoon", "Supermoon", "10/7 — Supermoon, in 1 day"],
    [3, "newAndFullMoon", "New & full moon", "10/7 — Full moon, in 3 days"],
    [7, "newAndFullMoon", "New & full moon", "10/7 — Full moon, in 7 days"],
  ] as const)("lead %i, %s", (lead, kind, title, body) => {
    expect(astroAlertText("en", alert(lead, kind))).toEqual({ title, body });
  });

  test("the date in the language's own form", () => {
    expect(astroAlertText("ja", alert(1, "supermoon")).body).toContain("10月7日");
    expect(astroAlertText("zh-Hant", alert(0, "supermoon")).body).toContain("10 月 7 日");
  });

  test("event keys are unpadded", () => {
    expect(astroEventKey({ kind: "solsticesAndEquinoxes", date: "2026-03-05", detail: "springEquinox" })).toBe("solsticesAndEquinoxes-2026-3-5-springEquinox");
  });
});
