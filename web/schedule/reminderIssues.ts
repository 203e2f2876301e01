/** Why a reminder cannot be saved, in the order the editor lists the reasons. */
import { SUPPORTED_YEARS, addDays, parseDayKey, type DayKey } from "../calendar-core/dayKey";
import type { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import { reminderFireDates } from "./reminderDates";
import type { ReminderRule } from "./reminderRule";
import { MAX_REMINDER_TITLE_LENGTH } from "./valueLists";

export const REMINDER_ISSUES = [
  "emptyTitle",
  "titleTooLong",
  "outOfRange",
  "countdownNotInFuture",
  "leadPassesToday",
  "missingDate",
  "noUpcomingDate",
] as const;
export type ReminderIssue = (typeof REMINDER_ISSUES)[number];

/** A countdown is a one-time Gregorian date, whatever its calendar flag says. */
export const usesGregorianDate = (rule: Pick<ReminderRule, "kind" | "usesLunarCalendar">) =>
  rule.kind === "countdown" || !rule.usesLunarCalendar;

export function isInSupportedYears(day: DayKey): boolean {
  const [year] = parseDayKey(day);
  return year >= SUPPORTED_YEARS.lower && year <= SUPPORTED_YEARS.upper;
}

/**
 * The rule's issues; empty when it may be saved. A lunar rule's dates are not
 * tested while its table is missing: it saves, and dates once the table loads.
 */
export function reminderIssues(rule: ReminderRule, today: DayKey, lunarTable: LunarMonthTable | null): ReminderIssue[] {
  const issues: ReminderIssue[] = [];
  const title = rule.title.trim();
  if (title === "") issues.push("emptyTitle");
  if (title.length > MAX_REMINDER_TITLE_LENGTH) issues.push("titleTooLong");

  if (usesGregorianDate(rule)) {
    const anchor = rule.gregorianAnchor;
    if (anchor === null) issues.push("missingDate");
    else if (!isInSupportedYears(anchor)) issues.push("outOfRange");
    else if (rule.kind === "countdown") {
      if (anchor <= today) issues.push("countdownNotInFuture");
      else if (addDays(-rule.leadDays, anchor) <= today) issues.push("leadPassesToday");
    }
  }

  const canDate = usesGregorianDate(rule) || lunarTable !== null;
  if (issues.length === 0 && rule.kind !== "countdown" && canDate) {
    if (reminderFireDates(rule, today, 1, lunarTable).length === 0) issues.push("noUpcomingDate");
  }
  return issues;
}
