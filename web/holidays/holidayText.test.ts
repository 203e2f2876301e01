import type { DayKey } from "../calendar-core/dayKey";
import { OVERSEAS_COUNTRIES } from "../words/valueLists";
import type { UiLanguage } from "../words/languages";
import { builtInHolidays } from "./builtInHolidays";
import type { LocalizedNames } from "./holidayDataset";
import { type HolidayMark, buildHolidayIndex } from "./holidayIndex";
import { pickLocalizedName, pickSourceTitle } from "./holidayNames";
import { REGION_NAMES, holidayRegionFor, regionName } from "./holidayRegionNames";
import { HOLIDAY_REGIONS } from "./holidayRegions";
import { holidayBadge, holidayLine, holidayPrefix, holidaySourceLine } from "./holidayText";

const index = buildHolidayIndex(builtInHolidays);
const markOf = (day: DayKey, code: string): HolidayMark => {
  const mark = index.mark(day, code);
  if (!mark) throw new Error(`no mark on ${day} in ${code}`);
  return mark;
};
const withoutForName = ({ forName: _, ...mark }: HolidayMark): HolidayMark => mark;

describe("holidayRegionFor", () => {
  it.each<[string, string | undefined, string | undefined]>([
    ["mainland", undefined, "CN"],
    ["hongKong", undefined, "HK"],
    ["taiwan", undefined, "TW"],
    ["macau", undefined, "MO"],
    ["japan", undefined, "JP"],
    ["korea", undefined, "KR"],
    ["singapore", undefined, "SG"],
    ["malaysia", undefined, "MY"],
    ["overseas", undefined, "US"],
    ["overseas", "DE", "DE"],
    ["atlantis", undefined, undefined],
    ["toString", undefined, undefined],
  ])("%s (%s) → %s", (region, country, code) => {
    expect(holidayRegionFor(region, country as (typeof OVERSEAS_COUNTRIES)[number] | undefined)).toBe(code);
  });

  it("names every region, each overseas country among them", () => {
    expect(Object.keys(REGION_NAMES)).toEqual([...HOLIDAY_REGIONS]);
    expect(OVERSEAS_COUNTRIES.every((country) => holidayRegionFor("overseas", country) === country)).toBe(true);
  });
});

it.each<[UiLanguage, string]>([
  ["zh-HK", "澳門"],
  ["zh-Hant", "澳門"],
  ["zh-Hans", "澳门"],
  ["en", "Macao"],
  ["ja", "マカオ"],
  ["ko", "마카오"],
])("regionName in %s of MO is %s", (language, name) => {
  expect(regionName(language, "MO")).toBe(name);
});

describe("holidayLine", () => {
  const cnWork = markOf("2026-02-14", "CN");
  it.each<[string, UiLanguage, HolidayMark, DayKey, string]>([
    ["CN make-up day with forName", "en", cnWork, "2026-02-14", "Make-up workday (Saturday) for Spring Festival"],
    ["CN make-up day without forName", "en", withoutForName(cnWork), "2026-02-14", "Make-up workday (Saturday)"],
    ["CN make-up day, weekday from the day given", "zh-Hans", markOf("2026-01-04", "CN"), "2026-01-04", "补班（周日上班）· 元旦调休"],
    ["CN make-up day in zh-HK", "zh-HK", cnWork, "2026-02-14", "補班（週六上班）· 春節調休"],
    ["day 3 of the 9-day spring festival", "zh-Hans", markOf("2026-02-17", "CN"), "2026-02-17", "春节假期第 3 天（共 9 天）"],
    ["HK one-day holiday in zh-HK", "zh-HK", markOf("2026-05-01", "HK"), "2026-05-01", "公眾假期：勞動節"],
    ["HK one-day holiday in zh-Hans", "zh-Hans", markOf("2026-05-01", "HK"), "2026-05-01", "法定假日：劳动节"],
    ["TW one-day holiday in zh-Hant", "zh-Hant", markOf("2026-10-10", "TW"), "2026-10-10", "國定假日：國慶日"],
    ["TW holiday in ja keeps the catalog prefix", "ja", markOf("2026-10-10", "TW"), "2026-10-10", "祝日：国慶日"],
    ["JP national holiday in ja: its name says holiday already", "ja", markOf("2026-09-22", "JP"), "2026-09-22", "国民の休日"],
    ["JP national holiday in en", "en", markOf("2026-09-22", "JP"), "2026-09-22", "Public holiday: Citizens' Holiday"],
    ["JP substitute in ja", "ja", markOf("2026-05-06", "JP"), "2026-05-06", "振替休日（憲法記念日）"],
    ["GB substitute in en", "en", markOf("2027-12-27", "GB"), "2027-12-27", "Substitute holiday for Christmas Day"],
    ["TW substitute_holiday without for: the name alone", "zh-Hant", markOf("2026-02-20", "TW"), "2026-02-20", "補假"],
    ["KR holiday in ko", "ko", markOf("2026-03-01", "KR"), "2026-03-01", "공휴일: 3·1절"],
  ])("%s (%s)", (_, language, mark, day, line) => {
    expect(holidayLine(language, mark, day)).toBe(line);
  });

  it("gives the Japanese prefix to a JP holiday whose name does not end with 休日", () => {
    expect(holidayPrefix("ja", markOf("2026-01-01", "JP"))).toBe("祝日：");
  });
});

it.each<[UiLanguage, HolidayMark["kind"], string]>([
  ["en", "off", "Off"],
  ["en", "work", "Work"],
  ["ja", "work", "出勤"],
  ["zh-HK", "work", "班"],
])("holidayBadge in %s for %s is %s", (language, kind, badge) => {
  expect(holidayBadge(language, kind)).toBe(badge);
});

describe("pickLocalizedName", () => {
  it.each<[string, LocalizedNames, UiLanguage, string, string]>([
    ["the UI language's entry", { en: "New Year", ja: "元日" }, "ja", "US", "元日"],
    ["zh-HK reads zh-Hant", { "zh-Hant": "元旦", en: "New Year" }, "zh-HK", "US", "元旦"],
    ["an empty entry falls through to the region's languages", { ko: "", "zh-Hans": "春节", en: "Spring" }, "ko", "CN", "春节"],
    ["HK tries zh-Hant, then en, then zh-Hans", { en: "Labour Day", "zh-Hans": "劳动节" }, "ko", "HK", "Labour Day"],
    ["other regions fall back to en", { en: "Easter", "zh-Hans": "复活节" }, "ko", "DE", "Easter"],
    ["at last the first value in text order", { "zh-Hant": "X" }, "ja", "CN", "X"],
    ["skipping empty values there", { en: "", ko: "나", ja: "" }, "zh-Hans", "CN", "나"],
    ["nothing at all", { en: "" }, "en", "US", ""],
  ])("%s", (_, map, language, code, name) => {
    expect(pickLocalizedName(map, language, code)).toBe(name);
  });
});

describe("pickSourceTitle and holidaySourceLine", () => {
  const source = (title: LocalizedNames, published_on: DayKey | null = null) => ({ title, published_on });
  it.each<[string, LocalizedNames, UiLanguage, string]>([
    ["the UI language's title", { en: "Office", ja: "内閣府" }, "ja", "内閣府"],
    ["zh-HK reads zh-Hant", { "zh-Hant": "總處", en: "Office" }, "zh-HK", "總處"],
    ["English before other languages", { "zh-Hans": "国务院", en: "State Council" }, "ja", "State Council"],
    ["an empty English title does not win", { en: "", ko: "국무원", "zh-Hans": "国务院" }, "ja", "国务院"],
    ["nothing", {}, "en", ""],
  ])("%s", (_, title, language, picked) => {
    expect(pickSourceTitle(source(title), language)).toBe(picked);
  });

  it.each<[UiLanguage, DayKey | null, string]>([
    ["en", "2025-11-04", "Source: State Council, published 2025-11-04. Official announcements prevail."],
    ["zh-Hans", "2025-11-04", "来源：国务院 · 2025-11-04 发布 · 以官方公布为准"],
    ["en", null, "Source: State Council. Official announcements prevail."],
  ])("in %s with published_on %s", (language, published, line) => {
    expect(holidaySourceLine(language, source({ en: "State Council", "zh-Hans": "国务院" }, published))).toBe(line);
  });

  it("leaves out a line whose title is empty", () => {
    expect(holidaySourceLine("en", source({ en: "" }, "2025-11-04"))).toBeNull();
    expect(holidaySourceLine("en", {})).toBeNull();
  });

  it("reads the snapshot's sources", () => {
    expect(holidaySourceLine("zh-Hant", markOf("2026-10-10", "TW").source!)).toBe(
      "來源：行政院人事行政總處：115年政府行政機關辦公日曆表 · 以官方公布為準",
    );
  });
});
