import type { DayKey } from "../calendar-core/dayKey";
import { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../calendar-core/testSupport/lunarChina2019to2026";
import { reminderIssues, type ReminderIssue } from "./reminderIssues";
import type { ReminderRule } from "./reminderRule";
import { sampleRule } from "./testSupport/sampleRecords";

const table = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);
const TODAY: DayKey = "2025-03-01";

const rule = sampleRule;
const countdown = (gregorianAnchor: DayKey | null, leadDays = 0, fields: Partial<ReminderRule> = {}) =>
  rule({ kind: "countdown", gregorianAnchor, leadDays, ...fields });
// Leap 12th month never comes again in the table; with "skip that year" it never fires.
const lostLeapMonth = rule({ usesLunarCalendar: true, lunarMonth: 12, isLeapMonth: true, leapFallback: "skipYear" });

describe("reminderIssues", () => {
  it.each<[string, ReminderRule, LunarMonthTable | null, ReminderIssue[]]>([
    ["a good Gregorian birthday", rule({}), null, []],
    ["title of spaces", rule({ title: "   " }), null, ["emptyTitle"]],
    ["no title and no date, in table order", rule({ title: "", gregorianAnchor: null }), null, ["emptyTitle", "missingDate"]],
    ["60 BMP characters after trimming", rule({ title: ` ${"字".repeat(60)} ` }), null, []],
    ["61 BMP characters", rule({ title: "字".repeat(61) }), null, ["titleTooLong"]],
    ["30 emoji are 60 code units", rule({ title: "🎂".repeat(30) }), null, []],
    ["31 emoji are 62 code units", rule({ title: "🎂".repeat(31) }), null, ["titleTooLong"]],
    ["year 1900", rule({ gregorianAnchor: "1900-12-31" }), null, ["outOfRange"]],
    ["year 1901", rule({ gregorianAnchor: "1901-01-01" }), null, []],
    ["year 2100", rule({ gregorianAnchor: "2100-12-31" }), null, []],
    ["year 2101", rule({ gregorianAnchor: "2101-01-01" }), null, ["outOfRange"]],
    ["countdown today", countdown(TODAY), null, ["countdownNotInFuture"]],
    ["countdown in the past", countdown("2025-02-01"), null, ["countdownNotInFuture"]],
    ["countdown tomorrow, on the day", countdown("2025-03-02", 0), null, []],
    ["countdown tomorrow, a day ahead: fires today", countdown("2025-03-02", 1), null, ["leadPassesToday"]],
    ["countdown tomorrow, three days ahead", countdown("2025-03-02", 3), null, ["leadPassesToday"]],
    ["countdown out of range says only that", countdown("2101-03-02", 3), null, ["outOfRange"]],
    ["countdown without a date", countdown(null), null, ["missingDate"]],
    // Whatever a synced record's flag says, a countdown's date is Gregorian.
    ["countdown marked lunar is checked as Gregorian", countdown(TODAY, 0, { usesLunarCalendar: true }), null, ["countdownNotInFuture"]],
    ["lunar rule ignores its Gregorian anchor", rule({ usesLunarCalendar: true, gregorianAnchor: null }), table, []],
    ["a leap month gone for good, table loaded", lostLeapMonth, table, ["noUpcomingDate"]],
    ["the same without the table: not tested", lostLeapMonth, null, []],
    ["noUpcomingDate only when nothing else is wrong", { ...lostLeapMonth, title: "" }, table, ["emptyTitle"]],
  ])("%s", (_, subject, lunarTable, expected) => {
    expect(reminderIssues(subject, TODAY, lunarTable)).toEqual(expected);
  });
});
