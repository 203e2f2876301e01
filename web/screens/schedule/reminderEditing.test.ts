import { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../../calendar-core/testSupport/lunarChina2019to2026";
import { formatDateWithWeekday } from "../../schedule/formatDateWithWeekday";
import { leadDayLabel, leadDayOptions, reminderForSave, withKind, withLunarDefaults } from "./reminderEditing";
import { reminderPreviewLines } from "./ReminderPreview";
import type { ReminderRule } from "../../schedule/reminderRule";
import { sampleRule } from "../../schedule/testSupport/sampleRecords";

const table = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);
const d = (day: string) => formatDateWithWeekday("en", day as never);

const rule = (fields: Partial<ReminderRule>): ReminderRule =>
  sampleRule({ kind: "lunarRecurring", title: "Grandma", usesLunarCalendar: true, lunarMonth: 6, lunarDay: 30, isLeapMonth: true, gregorianAnchor: null, ...fields });

describe("the reminder preview", () => {
  const fellBack = (day: string) => `This year has no such leap month, so it falls on ${d(day)} instead.`;
  it.each<[string, Partial<ReminderRule>, string, boolean, string[]]>([
    [
      "leap 6th month, day 30: the short month and the missing leap month fall back",
      {},
      "2025-03-01",
      true,
      [`2025 · ${d("2025-08-22")}（29-day month: use the last day of the month）`, `2026 · ${fellBack("2026-08-12")}`],
    ],
    [
      "each fallback skipped",
      { leapFallback: "skipYear", shortMonthFallback: "skipYear" },
      "2025-03-01",
      true,
      ["2025 · Skipped that year", "2026 · This year has no such leap month, so there is no reminder this year."],
    ],
    // Lunar 2025's 1st month, 1st day (29 Jan) has passed and is still listed first.
    ["a date already past this lunar year", { isLeapMonth: false, lunarMonth: 1, lunarDay: 1 }, "2025-03-01", true, [`2025 · ${d("2025-01-29")}`, `2026 · ${d("2026-02-17")}`]],
    ["a lunar rule without the table", {}, "2025-03-01", false, []],
    ["a Gregorian birthday without the table", { kind: "birthday", usesLunarCalendar: false, gregorianAnchor: "1960-05-04" }, "2025-03-01", false, [d("2025-05-04"), d("2026-05-04"), d("2027-05-04")]],
    ["a Gregorian rule without a date", { kind: "birthday", usesLunarCalendar: false }, "2025-03-01", true, []],
    ["a countdown a week ahead", { kind: "countdown", usesLunarCalendar: false, gregorianAnchor: "2025-03-20", leadDays: 7 }, "2025-03-01", true, [`You will be reminded once, on ${d("2025-03-13")}.`]],
    ["a countdown that would fire today", { kind: "countdown", usesLunarCalendar: false, gregorianAnchor: "2025-03-04", leadDays: 3 }, "2025-03-01", true, []],
    ["a countdown in the past", { kind: "countdown", gregorianAnchor: "2025-02-01" }, "2025-03-01", true, []],
  ])("%s", (_, fields, today, withTable, expected) => {
    const lines = reminderPreviewLines(rule(fields), withTable ? table : null, today as never, "en");
    // The fixture ends with lunar 2026, so a third lunar year is never resolved here.
    expect(lines.slice(0, expected.length)).toEqual(expected);
    if (expected.length === 0) expect(lines).toEqual([]);
  });
});

describe("the working copy", () => {
  it("lead-day choices add the rule's own value in order", () => {
    expect(leadDayOptions(14)).toEqual([0, 1, 3, 7, 14]);
    expect(leadDayOptions(2)).toEqual([0, 1, 2, 3, 7]);
    expect(leadDayOptions(3)).toEqual([0, 1, 3, 7]);
    expect([0, 1, 14].map((n) => leadDayLabel("en", n))).toEqual(["On the day", "1 day", "14 days"]);
  });

  it.each<[string, ReminderRule, ReminderRule["kind"], Partial<ReminderRule>]>([
    ["lunar to birthday keeps the lunar calendar", rule({}), "birthday", { usesLunarCalendar: true }],
    ["to countdown turns it Gregorian", rule({}), "countdown", { usesLunarCalendar: false }],
    ["Gregorian birthday to lunar recurring turns it lunar, nulls shown as 1", rule({ kind: "birthday", usesLunarCalendar: false, lunarMonth: null, lunarDay: null }), "lunarRecurring", { usesLunarCalendar: true, lunarMonth: 1, lunarDay: 1 }],
    ["Gregorian birthday to anniversary stays Gregorian", rule({ kind: "birthday", usesLunarCalendar: false, lunarMonth: null }), "anniversary", { usesLunarCalendar: false, lunarMonth: null }],
  ])("kind change: %s", (_, from, kind, expected) => {
    expect(withKind(from, kind)).toMatchObject({ kind, ...expected });
  });

  it("a synced lunar rule without month and day opens at 1/1; saving trims and keeps a countdown Gregorian", () => {
    expect(withLunarDefaults(rule({ lunarMonth: null, lunarDay: null }))).toMatchObject({ lunarMonth: 1, lunarDay: 1 });
    expect(reminderForSave(rule({ kind: "countdown", usesLunarCalendar: true, title: "  Exam " }))).toMatchObject({ title: "Exam", usesLunarCalendar: false });
    expect(reminderForSave(rule({ title: "a\uD800c" })).title).toBe("a\uFFFDc");
  });
});
