import type { DayKey } from "../calendar-core/dayKey";
import { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../calendar-core/testSupport/lunarChina2019to2026";
import { reminderFireDates, reminderOccurrences } from "./reminderDates";
import type { ReminderRule } from "./reminderRule";

// Real months at the end of the supported lunar years: 2099 has a leap 2nd
// month, its 12th month runs into January 2100, and lunar 2100 is unsupported.
const LAST_LUNAR_MONTHS = [
  [2099, 2, 0, "2099-02-20", 30],
  [2099, 2, 1, "2099-03-22", 29],
  [2099, 12, 0, "2100-01-10", 30],
  [2100, 1, 0, "2100-02-09", 30],
] as const;

const table = LunarMonthTable.fromRows([...LUNAR_CHINA_2019_2026, ...LAST_LUNAR_MONTHS]);

const base: ReminderRule = {
  id: "R",
  kind: "birthday",
  title: "",
  usesLunarCalendar: false,
  lunarMonth: 1,
  lunarDay: 1,
  isLeapMonth: false,
  leapFallback: "sameDayInNormalMonth",
  shortMonthFallback: "lastDayOfMonth",
  gregorianAnchor: null,
  leadDays: 0,
  triggerTimeMinutes: 540,
  isEnabled: true,
};

const gregorian = (anchor: DayKey, fields: Partial<ReminderRule> = {}): ReminderRule => ({ ...base, gregorianAnchor: anchor, ...fields });
const lunar = (fields: Partial<ReminderRule>): ReminderRule => ({ ...base, kind: "lunarRecurring", usesLunarCalendar: true, ...fields });
const countdown = (anchor: DayKey | null, fields: Partial<ReminderRule> = {}): ReminderRule =>
  ({ ...base, kind: "countdown", gregorianAnchor: anchor, ...fields });

const targets = (rule: ReminderRule, from: DayKey, count: number) =>
  reminderFireDates(rule, from, count, table).map((f) => [f.target, f.fireDate]);

describe("reminderOccurrences: target days on or after `from`", () => {
  it.each<[string, ReminderRule, DayKey, number, DayKey[]]>([
    ["Gregorian 29 February: the 28th in common years", gregorian("1992-02-29"), "2027-01-01", 3, ["2027-02-28", "2028-02-29", "2029-02-28"]],
    ["Gregorian day 31 in a 30-day month targets the 30th", gregorian("2024-04-31"), "2025-01-01", 1, ["2025-04-30"]],
    ["Gregorian anchored in a future year still targets this year", gregorian("2030-06-15"), "2025-01-01", 1, ["2025-06-15"]],
    ["Gregorian target on `from` counts", gregorian("2000-03-04", { leadDays: 7 }), "2025-03-04", 1, ["2025-03-04"]],
    ["Gregorian: nothing after 2100", gregorian("2000-12-25"), "2100-06-01", 3, ["2100-12-25"]],
    ["Gregorian without an anchor", { ...base }, "2025-01-01", 3, []],
    ["countdown on `from`", countdown("2025-05-01"), "2025-05-01", 3, ["2025-05-01"]],
    ["countdown in the past", countdown("2025-04-30"), "2025-05-01", 3, []],
    ["countdown flagged lunar needs no table", countdown("2025-06-01", { usesLunarCalendar: true }), "2025-05-01", 3, ["2025-06-01"]],

    ["lunar leap 2nd month, skipping years without it, up to lunar 2099", lunar({ lunarMonth: 2, isLeapMonth: true, leapFallback: "skipYear" }), "2022-01-10", 3, ["2023-03-22", "2099-03-22"]],
    ["lunar leap 2nd month, the normal month standing in", lunar({ lunarMonth: 2, isLeapMonth: true }), "2022-01-10", 4, ["2022-03-03", "2023-03-22", "2024-03-10", "2025-02-28"]],
    ["lunar normal month in a year that also has its leap month", lunar({ lunarMonth: 6, lunarDay: 10 }), "2025-01-01", 1, ["2025-07-04"]],
    ["lunar day 30: the last day of 29-day months", lunar({ lunarMonth: 2, lunarDay: 30 }), "2022-01-10", 4, ["2022-03-31", "2023-03-21", "2024-04-08", "2025-03-28"]],
    ["lunar day 30 skipping short months", lunar({ lunarMonth: 2, lunarDay: 30, shortMonthFallback: "skipYear" }), "2022-01-10", 2, ["2023-03-21", "2024-04-08"]],
    ["lunar: last lunar year 2099's 12th month falls in 2100, then nothing", lunar({ lunarMonth: 12 }), "2099-03-25", 3, ["2100-01-10"]],
    ["lunar: a day of lunar year 2100 gives nothing", lunar({ lunarMonth: 1 }), "2100-02-09", 3, []],
    ["lunar: a day before the table's first month gives nothing", lunar({ lunarMonth: 1 }), "2019-02-04", 3, []],
  ])("%s", (_, rule, from, count, expected) => {
    expect(reminderOccurrences(rule, from, count, table)).toEqual(expected);
  });
});

describe("reminderFireDates: fire days strictly after `from`", () => {
  it.each<[string, ReminderRule, DayKey, number, DayKey[][]]>([
    [
      "a year whose fire day has passed is dropped; Gregorian rules always give three",
      gregorian("2000-03-04", { leadDays: 7 }), "2025-03-01", 1,
      [["2026-03-04", "2026-02-25"], ["2027-03-04", "2027-02-25"], ["2028-03-04", "2028-02-26"]],
    ],
    ["Gregorian clamped targets fire before them", gregorian("1992-02-29", { leadDays: 1 }), "2100-01-01", 3, [["2100-02-28", "2100-02-27"]]],
    ["a Gregorian fire day on `from` is not after it", gregorian("2000-06-15"), "2098-06-15", 3, [["2099-06-15", "2099-06-15"], ["2100-06-15", "2100-06-15"]]],
    ["countdown on `from` with no notice: no firing", countdown("2025-05-01"), "2025-05-01", 3, []],
    ["countdown with notice", countdown("2025-05-10", { leadDays: 3 }), "2025-05-01", 3, [["2025-05-10", "2025-05-07"]]],
    ["countdown without an anchor", countdown(null), "2025-05-01", 3, []],
    ["lunar new year on `from`: next year's is the first", lunar({}), "2024-02-10", 1, [["2025-01-29", "2025-01-29"]]],
    ["lunar: a fire day before `from` drops that year", lunar({ leadDays: 7 }), "2025-01-25", 1, [["2026-02-17", "2026-02-10"]]],
    ["lunar: years missing from the table are passed over", lunar({ lunarMonth: 2, isLeapMonth: true, leapFallback: "skipYear" }), "2023-04-01", 1, [["2099-03-22", "2099-03-22"]]],
    ["lunar count counts found dates only", lunar({ lunarMonth: 6, isLeapMonth: true, leapFallback: "skipYear", leadDays: 3 }), "2022-01-10", 2, [["2025-07-25", "2025-07-22"]]],
  ])("%s", (_, rule, from, count, expected) => {
    expect(targets(rule, from, count)).toEqual(expected);
  });

  it("carries the rule's id and trigger time on each firing", () => {
    expect(reminderFireDates(countdown("2025-05-10", { id: "X1", triggerTimeMinutes: 75 }), "2025-05-01", 1)).toEqual([
      { ruleId: "X1", target: "2025-05-10", fireDate: "2025-05-10", triggerTimeMinutes: 75 },
    ]);
  });
});

describe("without the lunar table", () => {
  it.each([null, undefined])("lunar rules yield nothing, Gregorian rules and countdowns go on (table %s)", (missing) => {
    const lunarRule = lunar({ lunarMonth: 3 });
    expect(reminderOccurrences(lunarRule, "2024-01-01", 3, missing)).toEqual([]);
    expect(reminderFireDates(lunarRule, "2024-01-01", 3, missing)).toEqual([]);
    expect(reminderOccurrences(gregorian("2000-03-04"), "2024-01-01", 1, missing)).toEqual(["2024-03-04"]);
    expect(reminderFireDates(countdown("2024-03-04"), "2024-01-01", 1, missing)).toHaveLength(1);
  });
});
