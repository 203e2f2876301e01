/** A reminder's next dates as the editor shows them while it is being set up. */
import { addDays, type DayKey } from "../../calendar-core/dayKey";
import { previewLunarYears, type AnniversaryOutcome } from "../../calendar-core/lunarAnniversary";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { formatDateWithWeekday } from "../../schedule/formatDateWithWeekday";
import { reminderOccurrences } from "../../schedule/reminderDates";
import { usesGregorianDate } from "../../schedule/reminderIssues";
import type { ReminderRule } from "../../schedule/reminderRule";

/** Lunar years the preview shows: the one holding today and the two after it. */
const PREVIEW_YEARS = 3;

/** The preview's lines; empty when there is nothing to show. */
export function reminderPreviewLines(rule: ReminderRule, lunarTable: LunarMonthTable | null, today: DayKey, language: UiLanguage): string[] {
  const date = (day: DayKey) => formatDateWithWeekday(language, day);
  if (rule.kind === "countdown") {
    if (rule.gregorianAnchor === null) return [];
    // A fire day that has come already would promise a reminder that never comes.
    const fires = addDays(-rule.leadDays, rule.gregorianAnchor);
    return fires > today ? [translate(language, "ReminderStrings.countdownFires", { d: date(fires) })] : [];
  }
  if (usesGregorianDate(rule)) {
    // Gregorian dates never wait for the lunar table.
    return rule.gregorianAnchor === null ? [] : reminderOccurrences(rule, today, PREVIEW_YEARS, null).map(date);
  }
  if (lunarTable === null) return [];
  return previewLunarYears(rule, today, PREVIEW_YEARS, lunarTable).map((outcome) => `${outcome.lunarYear} · ${outcomeText(outcome, language)}`);
}

function outcomeText(outcome: AnniversaryOutcome, language: UiLanguage): string {
  if (outcome.date === null) {
    return translate(language, outcome.skip === "noLeapMonth" ? "ReminderStrings.leapAbsentSkip" : "ReminderStrings.skippedThatYear");
  }
  const date = formatDateWithWeekday(language, outcome.date);
  if (outcome.monthFellBack) return translate(language, "ReminderStrings.leapAbsentFallsBack", { d: date });
  if (outcome.dayFellBack) return `${date}（${translate(language, "ReminderStrings.shortMonthNote.lastDayOfMonth")}）`;
  return date;
}

export interface ReminderPreviewProps {
  readonly rule: ReminderRule;
  readonly lunarTable: LunarMonthTable | null;
  readonly today: DayKey;
  readonly language: UiLanguage;
}

export function ReminderPreview({ rule, lunarTable, today, language }: ReminderPreviewProps) {
  const lines = reminderPreviewLines(rule, lunarTable, today, language);
  if (lines.length === 0) return null;
  return (
    <div className="preview">
      <p className="block-title">{translate(language, "ReminderStrings.previewTitle")}</p>
      <ul>
        {lines.map((line, i) => (
          <li key={i}>{line}</li>
        ))}
      </ul>
    </div>
  );
}
