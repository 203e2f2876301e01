/** What the reminder editor does to a working copy: kind and calendar changes, the lead choices, the saved record. */
import { LEAD_DAY_OPTIONS } from "../../words/valueLists";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ReminderKind } from "../../schedule/valueLists";
import { wellFormedText } from "../../shared/wellFormedText";

/**
 * A lunar rule shows month and day selects at 1 when its fields are null (a
 * rule synced from a Gregorian one); the working copy takes what they show,
 * since a null month would save a reminder that never fires.
 */
export function withLunarDefaults(rule: ReminderRule): ReminderRule {
  if (!rule.usesLunarCalendar || rule.kind === "countdown") return rule;
  if (rule.lunarMonth !== null && rule.lunarDay !== null) return rule;
  return { ...rule, lunarMonth: rule.lunarMonth ?? 1, lunarDay: rule.lunarDay ?? 1 };
}

/** A countdown is Gregorian and a lunar recurring date lunar; birthdays and anniversaries keep their calendar. */
export function withKind(rule: ReminderRule, kind: ReminderKind): ReminderRule {
  const usesLunarCalendar = kind === "countdown" ? false : kind === "lunarRecurring" ? true : rule.usesLunarCalendar;
  return withLunarDefaults({ ...rule, kind, usesLunarCalendar });
}

/** The record a save writes: title trimmed and well formed, a countdown always Gregorian. */
export function reminderForSave(working: ReminderRule): ReminderRule {
  return { ...working, title: wellFormedText(working.title.trim()), usesLunarCalendar: working.kind === "countdown" ? false : working.usesLunarCalendar };
}

/** The advance-notice choices: the standard ones and the rule's own value, ascending. */
export function leadDayOptions(leadDays: number): number[] {
  const options: number[] = [...LEAD_DAY_OPTIONS];
  if (!options.includes(leadDays)) options.push(leadDays);
  return options.sort((a, b) => a - b);
}

export function leadDayLabel(language: UiLanguage, days: number): string {
  return days === 0
    ? translate(language, "ReminderStrings.leadOnTheDay")
    : translate(language, "ReminderStrings.leadDays", { d: days, s: days === 1 ? "" : "s" });
}
