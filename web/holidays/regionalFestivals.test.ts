import { type DayKey, addDays, dayNumber } from "../calendar-core/dayKey";
import type { UiLanguage } from "../words/languages";
import { islamicDate, julianDayNumber } from "./islamicCalendar";
import {
  REGIONAL_FESTIVALS, REGIONAL_FESTIVAL_ORDER, type FestivalLunarDay, regionalFestivalGroup, regionalFestivalName,
  regionalFestivalsOn,
} from "./regionalFestivals";

const idsOn = (day: DayKey, lunar?: FestivalLunarDay) => regionalFestivalsOn(day, lunar).map((f) => f.id);

describe("julianDayNumber", () => {
  it.each([
    [2000, 1, 1, 2451545],
    [1970, 1, 1, 2440588],
    [1901, 1, 1, 2415386],
  ])("%i-%i-%i → %i", (y, m, d, jdn) => {
    expect(julianDayNumber(y, m, d)).toBe(jdn);
  });
});

describe("islamicDate", () => {
  it.each<[DayKey, number, number, number]>([
    ["1901-01-01", 1318, 9, 10],
    ["2026-03-20", 1447, 10, 1],
    ["2026-05-27", 1447, 12, 10],
    ["2100-12-31", 1524, 10, 29],
  ])("%s is %i-%i-%i", (day, year, month, date) => {
    expect(islamicDate(day)).toEqual({ year, month, day: date });
  });

  it("agrees with the runtime's tabular civil calendar on every day of 1901–2100", () => {
    const civil = new Intl.DateTimeFormat("en-u-ca-islamic-civil", {
      timeZone: "UTC", year: "numeric", month: "numeric", day: "numeric",
    });
    const disagreements: string[] = [];
    for (let day: DayKey = "1901-01-01"; day <= "2100-12-31"; day = addDays(1, day)) {
      const parts = civil.formatToParts(new Date(dayNumber(day) * 86_400_000));
      const part = (type: string) => Number(parts.find((p) => p.type === type)?.value);
      const ours = islamicDate(day);
      if (ours.year !== part("year") || ours.month !== part("month") || ours.day !== part("day")) {
        disagreements.push(`${day}: ${JSON.stringify(ours)}`);
      }
    }
    expect(disagreements).toEqual([]);
  });
});

describe("regionalFestivalsOn", () => {
  it.each<[DayKey, string[]]>([
    ["2026-04-13", ["daiWaterSplashing"]],
    ["2026-07-11", ["naadam"]],
    ["2026-11-20", ["yiNewYear"]],
    ["2031-07-11", ["naadam"]],
    ["2026-03-20", ["eidAlFitr"]],
    ["2026-05-27", ["eidAlAdha"]],
    ["2027-03-10", ["eidAlFitr"]],
    ["2027-05-17", ["eidAlAdha"]],
    ["2025-03-31", ["eidAlFitr"]],
    ["2025-06-07", ["eidAlAdha"]],
    // A Gregorian festival and an Eid on one day: table order.
    ["2036-11-20", ["yiNewYear", "eidAlFitr"]],
    ["2026-03-21", []],
  ])("%s → %j", (day, ids) => {
    expect(idsOn(day)).toEqual(ids);
  });

  it("adds the lunar festivals only when a lunar date outside a leap month is given", () => {
    const lunar = (month: number, day: number, extra: Partial<FestivalLunarDay> = {}) => ({
      month, day, isLeap: false, ...extra,
    });
    expect(idsOn("2026-04-13", lunar(3, 15))).toEqual(["daiWaterSplashing", "miaoSisters", "baiMarchFair"]);
    expect(idsOn("2026-02-17", lunar(1, 1))).toEqual(["tibetanNewYear"]);
    expect(idsOn("2026-02-17", lunar(1, 1, { isLeap: true }))).toEqual([]);
    expect(idsOn("2026-08-12", lunar(6, 29))).toEqual(["shotonFestival"]);
    expect(idsOn("2026-08-12", lunar(6, 29, { monthLength: 30 }))).toEqual([]);
    expect(idsOn("2026-08-13", lunar(6, 30, { monthLength: 30 }))).toEqual(["shotonFestival"]);
    expect(idsOn("2026-11-25", lunar(10, 16))).toEqual(["yaoPanwang"]);
  });
});

describe("the festival table", () => {
  it("holds the fourteen festivals in their order, each under its own id", () => {
    expect(REGIONAL_FESTIVAL_ORDER).toHaveLength(14);
    expect(Object.keys(REGIONAL_FESTIVALS)).toEqual([...REGIONAL_FESTIVAL_ORDER]);
    expect(REGIONAL_FESTIVAL_ORDER.every((id) => REGIONAL_FESTIVALS[id].id === id)).toBe(true);
  });

  it.each<[UiLanguage, string, string]>([
    ["zh-HK", "那達慕", "蒙古族"],
    ["zh-Hans", "那达慕", "蒙古族"],
    ["en", "Naadam Festival", "Mongolian"],
    ["ja", "ナーダム", "モンゴル族"],
    ["ko", "나담 축제", "몽골족"],
  ])("names Naadam in %s", (language, name, group) => {
    expect(regionalFestivalName(REGIONAL_FESTIVALS.naadam, language)).toBe(name);
    expect(regionalFestivalGroup(REGIONAL_FESTIVALS.naadam, language)).toBe(group);
  });
});
