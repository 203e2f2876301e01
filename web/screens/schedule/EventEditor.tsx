/**
 * Creates, changes and deletes one event on a working copy; a repeating event
 * opened at an occurrence can lose that day, the rest of the series, or all.
 */
import { useEffect, useId, useState, type FormEvent } from "react";
import { deviceTimeZone } from "../../astronomy/timeZones";
import { FIRST_SUPPORTED_DAY, LAST_SUPPORTED_DAY, type DayKey } from "../../calendar-core/dayKey";
import { Sheet } from "../sheet/Sheet";
import type { CatalogKey } from "../../words/catalog";
import { useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { deleteEvent, eventSaveIssue, normalizeEvent, withRecord, type EventDeleteMode } from "../../schedule/eventEditing";
import { formatDateWithWeekday } from "../../schedule/formatDateWithWeekday";
import { Choices, DayInput, DeleteConfirm, EditorActions, TimeInput, type ConfirmState } from "./formFields";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import { eventStore } from "../../schedule/stores";
import { alarmLabel } from "../../schedule/timeLabels";
import { ALARM_OFFSET_OPTIONS, EVENT_CATEGORIES, MAX_EVENT_TITLE_LENGTH, RECURRENCE_OPTIONS, type Recurrence } from "../../schedule/valueLists";

export interface EventEditorProps {
  readonly record: ScheduleEvent;
  /** The clicked day of a repeating event; null otherwise. */
  readonly occurrence: DayKey | null;
  /** After a save or delete, on Cancel, and when the sheet is dismissed (which never saves). */
  readonly onClose: () => void;
  /** Drawn out of sight ahead of its open (see Sheet); opened by turning this off. */
  readonly standby?: boolean;
}

const NO_ALARM = -1;

type EventError = "emptyTitle" | "outOfRange" | "saveFailed";
const ERROR_TEXT: Record<EventError, CatalogKey> = {
  emptyTitle: "ReminderStrings.issueMessage.emptyTitle",
  outOfRange: "ReminderStrings.issueMessage.outOfRange",
  saveFailed: "ScheduleStrings.saveFailed",
};

export function EventEditor({ record, occurrence, onClose, standby = false }: EventEditorProps) {
  const { language } = useSettings();
  const t = (key: CatalogKey, params?: Record<string, unknown>) => translate(language, key, params);
  const events = eventStore.use();
  const stored = events.find((event) => event.id === record.id) ?? null;
  const [working, setWorking] = useState(record);
  const [error, setError] = useState<{ code: EventError; attempt: number } | null>(null);
  const [confirm, setConfirm] = useState<ConfirmState>("hidden");
  const ids = useFieldIds();
  const merge = (patch: Partial<ScheduleEvent>) => setWorking((current) => ({ ...current, ...patch }));

  // A refused save puts the focus on the field at fault, once per attempt.
  const faultField = error?.code === "emptyTitle" ? ids.title : error?.code === "outOfRange" ? outOfRangeField(working, ids) : null;
  useEffect(() => {
    if (faultField) document.getElementById(faultField)?.focus();
    // Only a new attempt moves the focus; typing the fix must not.
  }, [error?.attempt]);

  const refuse = (code: EventError) => setError((last) => ({ code, attempt: (last?.attempt ?? 0) + 1 }));

  const save = (event: FormEvent) => {
    event.preventDefault();
    const issue = eventSaveIssue(working);
    if (issue) return refuse(issue);
    const saved = normalizeEvent(working, deviceTimeZone());
    if (!eventStore.set(withRecord(eventStore.get(), saved))) return refuse("saveFailed");
    onClose();
  };

  const remove = (mode: EventDeleteMode) => {
    if (!stored) return;
    if (!eventStore.set(deleteEvent(eventStore.get(), stored, occurrence, mode))) return refuse("saveFailed");
    onClose();
  };

  const timed = working.isAllDay === false;
  const alarm = working.alarmOffsetMinutes ?? NO_ALARM;
  const recurrences: readonly Recurrence[] = working.recurrence === "custom" ? [...RECURRENCE_OPTIONS, "custom"] : RECURRENCE_OPTIONS;
  const describedBy = (field: string) => (faultField === field ? ids.error : undefined);

  return (
    <Sheet title={t(stored ? "ScheduleStrings.editTitleEdit" : "ScheduleStrings.editTitleNew")} onClose={onClose} standby={standby}>
      <form className="sheet-form" onSubmit={save} noValidate>
        <label className="field">
          <span>{t("ScheduleStrings.fieldTitle")}</span>
          <input
            id={ids.title}
            autoFocus={!standby}
            maxLength={MAX_EVENT_TITLE_LENGTH}
            value={working.title}
            onChange={(e) => merge({ title: e.target.value })}
            aria-invalid={faultField === ids.title || undefined}
            aria-describedby={describedBy(ids.title)}
          />
        </label>
        <div className="field-row">
          <label className="field">
            <span>{t("ScheduleStrings.startsAt")}</span>
            <DayInput
              id={ids.start}
              min={FIRST_SUPPORTED_DAY}
              max={LAST_SUPPORTED_DAY}
              value={working.start}
              onValue={(start) => start && merge({ start, ...(start > working.end ? { end: start } : {}) })}
              aria-invalid={faultField === ids.start || undefined}
              aria-describedby={describedBy(ids.start)}
            />
          </label>
          <label className="field">
            <span>{t("ScheduleStrings.endsAt")}</span>
            <DayInput
              id={ids.end}
              min={working.start}
              max={LAST_SUPPORTED_DAY}
              value={working.end}
              onValue={(end) => end && merge({ end })}
              aria-invalid={faultField === ids.end || undefined}
              aria-describedby={describedBy(ids.end)}
            />
          </label>
        </div>
        <label className="check">
          <input type="checkbox" checked={!timed} onChange={(e) => merge({ isAllDay: e.target.checked })} />
          <span>{t("ScheduleStrings.allDay")}</span>
        </label>
        {timed && (
          <div className="field-row">
            <label className="field">
              <span>{t("ScheduleStrings.startsAt")}</span>
              <TimeInput minutes={working.startMinutes ?? 540} onMinutes={(startMinutes) => merge({ startMinutes })} />
            </label>
            <label className="field">
              <span>{t("ScheduleStrings.endsAt")}</span>
              <TimeInput minutes={working.endMinutes ?? 600} onMinutes={(endMinutes) => merge({ endMinutes })} />
            </label>
          </div>
        )}
        <div className="field-row">
          <label className="field">
            <span>{t("ScheduleStrings.fieldRecurrence")}</span>
            <Choices
              value={working.recurrence}
              options={recurrences}
              label={(value) => t(`ScheduleStrings.recurrenceName.${value}`)}
              onChoose={(recurrence) => merge({ recurrence })}
            />
          </label>
          <label className="field">
            <span>{t("ScheduleStrings.fieldCategory")}</span>
            <Choices
              value={working.category}
              options={EVENT_CATEGORIES}
              label={(value) => t(`ScheduleStrings.categoryName.${value}`)}
              onChoose={(category) => merge({ category })}
            />
          </label>
        </div>
        {working.recurrence === "custom" && <p className="footnote">{t("ScheduleStrings.customRecurrenceNote")}</p>}
        <label className="field">
          <span>{t("ScheduleStrings.fieldAlarm")}</span>
          <select
            value={alarm}
            onChange={(e) => {
              const minutes = Number(e.target.value);
              merge({ alarmOffsetMinutes: minutes === NO_ALARM ? null : minutes });
            }}
          >
            <option value={NO_ALARM}>{t("ScheduleStrings.noAlarm")}</option>
            {/* A value from another device stays until another option is picked. */}
            {alarm !== NO_ALARM && !(ALARM_OFFSET_OPTIONS as readonly number[]).includes(alarm) && (
              <option value={alarm}>{alarmLabel(language, alarm)}</option>
            )}
            {ALARM_OFFSET_OPTIONS.map((minutes) => (
              <option key={minutes} value={minutes}>
                {alarmLabel(language, minutes)}
              </option>
            ))}
          </select>
        </label>
        <label className="field">
          <span>{t("ScheduleStrings.location")}</span>
          <input maxLength={200} value={working.location ?? ""} onChange={(e) => merge({ location: e.target.value || null })} />
        </label>
        <label className="field">
          <span>{t("ScheduleStrings.url")}</span>
          <input type="url" maxLength={500} value={working.url ?? ""} onChange={(e) => merge({ url: e.target.value || null })} />
        </label>
        <label className="field">
          <span>{t("ScheduleStrings.notes")}</span>
          <textarea rows={3} maxLength={2000} value={working.notes ?? ""} onChange={(e) => merge({ notes: e.target.value || null })} />
        </label>
        <p className="footnote">{t("ScheduleStrings.lunarRecurrenceHint")}</p>
        {error && (
          <p id={ids.error} className="issue" role="alert">
            {t(ERROR_TEXT[error.code])}
          </p>
        )}
        {confirm === "shown" && stored ? (
          <DeleteConfirm
            question={t("ScheduleStrings.deleteEventTitle", { name: stored.title })}
            body={
              occurrence
                ? t("ScheduleStrings.deleteWhichBody", { d: formatDateWithWeekday(language, occurrence) })
                : t("ScheduleStrings.deleteBody")
            }
            choices={
              occurrence
                ? [
                    { label: t("ScheduleStrings.deleteOnlyThis"), onChoose: () => remove("this") },
                    { label: t("ScheduleStrings.deleteThisAndFollowing"), onChoose: () => remove("following") },
                    { label: t("ScheduleStrings.deleteAllOccurrences"), onChoose: () => remove("all") },
                  ]
                : [{ label: t("ScheduleStrings.delete"), onChoose: () => remove("all") }]
            }
            cancelLabel={t("ScheduleStrings.cancel")}
            onCancel={() => setConfirm("cancelled")}
          />
        ) : (
          <EditorActions
            deleteLabel={stored ? t("ScheduleStrings.delete") : null}
            focusDelete={confirm === "cancelled"}
            onDelete={() => setConfirm("shown")}
            cancelLabel={t("ScheduleStrings.cancel")}
            onCancel={onClose}
            saveLabel={t("ScheduleStrings.save")}
          />
        )}
      </form>
    </Sheet>
  );
}

type FieldIds = ReturnType<typeof useFieldIds>;

function useFieldIds() {
  const base = useId();
  return { title: `${base}title`, start: `${base}start`, end: `${base}end`, error: `${base}error` };
}

function outOfRangeField(working: ScheduleEvent, ids: FieldIds): string {
  return working.start < FIRST_SUPPORTED_DAY || working.start > LAST_SUPPORTED_DAY ? ids.start : ids.end;
}
