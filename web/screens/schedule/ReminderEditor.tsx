/**
 * Creates, changes and deletes one reminder on a working copy, with the next
 * dates previewed and, once a save was tried, the reasons it cannot be saved.
 */
import { useEffect, useId, useState, type FormEvent } from "react";
import { FIRST_SUPPORTED_DAY, LAST_SUPPORTED_DAY } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { Sheet } from "../sheet/Sheet";
import type { CatalogKey } from "../../words/catalog";
import type { UiLanguage } from "../../words/languages";
import { useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { withRecord, withoutRecord } from "../../schedule/eventEditing";
import { Choices, DayInput, DeleteConfirm, EditorActions, RadioChoices, TimeInput, type ConfirmState } from "./formFields";
import { leadDayLabel, leadDayOptions, reminderForSave, withKind, withLunarDefaults } from "./reminderEditing";
import { reminderIssues, usesGregorianDate, type ReminderIssue } from "../../schedule/reminderIssues";
import { ReminderPreview } from "./ReminderPreview";
import type { ReminderRule } from "../../schedule/reminderRule";
import { reminderStore } from "../../schedule/stores";
import { useToday } from "../../schedule/useToday";
import { LEAP_FALLBACKS, MAX_REMINDER_TITLE_LENGTH, REMINDER_KINDS, SHORT_MONTH_FALLBACKS } from "../../schedule/valueLists";

export interface ReminderEditorProps {
  readonly rule: ReminderRule;
  /** The region's lunar month table; null while it is not loaded. */
  readonly lunarTable: LunarMonthTable | null;
  /** After a save or delete, on Cancel, and when the sheet is dismissed (which never saves). */
  readonly onClose: () => void;
  /** After a successful save, just before `onClose`. */
  readonly onSaved: () => void;
}

const MONTHS = Array.from({ length: 12 }, (_, i) => i + 1);
const DAYS = Array.from({ length: 30 }, (_, i) => i + 1);

type FieldName = "title" | "date" | "lunarMonth";

/** The field each issue is about; the first issue's field takes the focus when a save is refused. */
function issueField(issue: ReminderIssue, rule: ReminderRule): FieldName {
  if (issue === "emptyTitle" || issue === "titleTooLong") return "title";
  if (issue === "noUpcomingDate" && !usesGregorianDate(rule)) return "lunarMonth";
  return "date";
}

function issueText(language: UiLanguage, issue: ReminderIssue): string {
  const text = translate(language, `ReminderStrings.issueMessage.${issue}`);
  // The placeholder's name has a dot, which `translate` leaves alone.
  return text.replace("{ReminderRule.maxTitleLength}", String(MAX_REMINDER_TITLE_LENGTH));
}

export function ReminderEditor({ rule, lunarTable, onClose, onSaved }: ReminderEditorProps) {
  const { language } = useSettings();
  const t = (key: CatalogKey, params?: Record<string, unknown>) => translate(language, key, params);
  const today = useToday();
  const rules = reminderStore.use();
  const stored = rules.find((other) => other.id === rule.id) ?? null;
  const [working, setWorking] = useState(() => withLunarDefaults(rule));
  const [attempt, setAttempt] = useState(0);
  const [writeFailed, setWriteFailed] = useState(false);
  const [confirm, setConfirm] = useState<ConfirmState>("hidden");
  const base = useId();
  const fieldId = (field: FieldName) => `${base}${field}`;
  const issueId = (issue: ReminderIssue) => `${base}issue-${issue}`;
  const merge = (patch: Partial<ReminderRule>) => setWorking((current) => withLunarDefaults({ ...current, ...patch }));

  const issues = attempt > 0 ? reminderIssues(working, today, lunarTable) : [];
  const describedBy = (field: FieldName) => {
    const ids = issues.filter((issue) => issueField(issue, working) === field).map(issueId);
    return ids.length > 0 ? ids.join(" ") : undefined;
  };
  const invalid = (field: FieldName) => (describedBy(field) ? true : undefined);

  // A refused save puts the focus on the first field at fault, once per attempt.
  const [refusedAt, setRefusedAt] = useState<FieldName | null>(null);
  useEffect(() => {
    if (refusedAt) document.getElementById(fieldId(refusedAt))?.focus();
    // Only a new attempt moves the focus; typing the fix must not.
  }, [attempt]);

  const save = (event: FormEvent) => {
    event.preventDefault();
    setAttempt((n) => n + 1);
    const [first] = reminderIssues(working, today, lunarTable);
    if (first) {
      setRefusedAt(issueField(first, working));
      return;
    }
    setRefusedAt(null);
    if (!reminderStore.set(withRecord(reminderStore.get(), reminderForSave(working)))) {
      setWriteFailed(true);
      return;
    }
    onSaved();
    onClose();
  };

  const remove = () => {
    if (!reminderStore.set(withoutRecord(reminderStore.get(), rule.id))) {
      setWriteFailed(true);
      return;
    }
    onClose();
  };

  const lunar = !usesGregorianDate(working);
  const isCountdown = working.kind === "countdown";
  const hasCalendarChoice = working.kind === "birthday" || working.kind === "anniversary";

  return (
    <Sheet title={t(stored ? "ReminderStrings.editTitleEdit" : "ReminderStrings.editTitleNew")} onClose={onClose}>
      <form className="sheet-form" onSubmit={save} noValidate>
        <div className="field-row">
          <label className="field">
            <span>{t("ReminderStrings.fieldKind")}</span>
            <Choices
              value={working.kind}
              options={REMINDER_KINDS}
              label={(kind) => t(`ReminderStrings.kindName.${kind}`)}
              onChoose={(kind) => setWorking((current) => withKind(current, kind))}
            />
          </label>
          {hasCalendarChoice && (
            <label className="field">
              <span>{t("ReminderStrings.fieldCalendar")}</span>
              <select
                value={working.usesLunarCalendar ? "lunar" : "gregorian"}
                onChange={(e) => merge({ usesLunarCalendar: e.target.value === "lunar" })}
              >
                <option value="lunar">{t("ReminderStrings.calendarLunar")}</option>
                <option value="gregorian">{t("ReminderStrings.calendarGregorian")}</option>
              </select>
            </label>
          )}
        </div>
        <label className="field">
          <span>{t("ReminderStrings.fieldTitle")}</span>
          <input
            id={fieldId("title")}
            autoFocus
            value={working.title}
            onChange={(e) => merge({ title: e.target.value })}
            aria-invalid={invalid("title")}
            aria-describedby={describedBy("title")}
          />
        </label>
        {lunar && (
          <>
            <label className="field">
              <span>{t("ReminderStrings.fieldLunarDate")}</span>
              <span className="inline">
                <Choices
                  id={fieldId("lunarMonth")}
                  aria-label={t("ReminderStrings.fieldLunarDate")}
                  value={working.lunarMonth ?? 1}
                  options={MONTHS}
                  label={String}
                  onChoose={(lunarMonth) => merge({ lunarMonth })}
                  aria-invalid={invalid("lunarMonth")}
                  aria-describedby={describedBy("lunarMonth")}
                />
                <Choices
                  aria-label={t("ReminderStrings.fieldLunarDate")}
                  value={working.lunarDay ?? 1}
                  options={DAYS}
                  label={String}
                  onChoose={(lunarDay) => merge({ lunarDay })}
                />
              </span>
            </label>
            <label className="check">
              <input type="checkbox" checked={working.isLeapMonth} onChange={(e) => merge({ isLeapMonth: e.target.checked })} />
              <span>{t("ReminderStrings.leapCheckbox")}</span>
            </label>
            {working.isLeapMonth && (
              <RadioChoices
                title={t("ReminderStrings.leapFallbackTitle")}
                value={working.leapFallback}
                options={LEAP_FALLBACKS}
                label={(value) => t(`ReminderStrings.leapOption.${value}`)}
                onChoose={(leapFallback) => merge({ leapFallback })}
              />
            )}
            {working.lunarDay === 30 && (
              <RadioChoices
                title={t("ReminderStrings.shortMonthFallbackTitle")}
                value={working.shortMonthFallback}
                options={SHORT_MONTH_FALLBACKS}
                label={(value) => t(`ReminderStrings.shortMonthOption.${value}`)}
                onChoose={(shortMonthFallback) => merge({ shortMonthFallback })}
              />
            )}
          </>
        )}
        {!lunar && (
          <>
            <label className="field">
              <span>{t(isCountdown ? "ReminderStrings.fieldCountdownDate" : "ReminderStrings.fieldGregorianDate")}</span>
              <DayInput
                id={fieldId("date")}
                min={FIRST_SUPPORTED_DAY}
                max={LAST_SUPPORTED_DAY}
                value={working.gregorianAnchor}
                onValue={(gregorianAnchor) => merge({ gregorianAnchor })}
                aria-invalid={invalid("date")}
                aria-describedby={describedBy("date")}
              />
            </label>
            {!isCountdown && working.gregorianAnchor?.endsWith("-02-29") && <p className="footnote">{t("ReminderStrings.leapDayNote")}</p>}
          </>
        )}
        <div className="field-row">
          <label className="field">
            <span>{t("ReminderStrings.fieldLeadDays")}</span>
            <Choices
              value={working.leadDays}
              options={leadDayOptions(working.leadDays)}
              label={(days) => leadDayLabel(language, days)}
              onChoose={(leadDays) => merge({ leadDays })}
            />
          </label>
          <label className="field">
            <span>{t("ReminderStrings.fieldTriggerTime")}</span>
            <TimeInput minutes={working.triggerTimeMinutes} onMinutes={(triggerTimeMinutes) => merge({ triggerTimeMinutes })} />
          </label>
        </div>
        <label className="check">
          <input type="checkbox" checked={working.isEnabled} onChange={(e) => merge({ isEnabled: e.target.checked })} />
          <span>{t("ReminderStrings.fieldEnabled")}</span>
        </label>
        <p className="footnote">{t("ReminderStrings.enabledFooter")}</p>
        <ReminderPreview rule={working} lunarTable={lunarTable} today={today} language={language} />
        {issues.map((issue) => (
          // Keyed by code: an issue that stays is not announced again on every change.
          <p key={issue} id={issueId(issue)} className="issue" role="alert">
            {issueText(language, issue)}
          </p>
        ))}
        {writeFailed && (
          <p className="issue" role="alert">
            {t("ScheduleStrings.saveFailed")}
          </p>
        )}
        {confirm === "shown" && stored ? (
          <DeleteConfirm
            question={t("ReminderStrings.deleteTitle", { name: stored.title })}
            body={t("ReminderStrings.deleteBody")}
            choices={[{ label: t("ReminderStrings.delete"), onChoose: remove }]}
            cancelLabel={t("ReminderStrings.cancel")}
            onCancel={() => setConfirm("cancelled")}
          />
        ) : (
          <EditorActions
            deleteLabel={stored ? t("ReminderStrings.delete") : null}
            focusDelete={confirm === "cancelled"}
            onDelete={() => setConfirm("shown")}
            cancelLabel={t("ReminderStrings.cancel")}
            onCancel={onClose}
            saveLabel={t("ReminderStrings.save")}
          />
        )}
      </form>
    </Sheet>
  );
}
