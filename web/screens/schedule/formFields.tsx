/**
 * The parts both editors build their forms from: date and time inputs, value
 * selects and radio groups, the action row and the delete confirmation.
 *
 * Browsers report a half-typed date as an empty value; a controlled input
 * would then be reset to the stored date under the user's fingers. The date
 * and time inputs take the value from outside only while they do not have the
 * focus, and show the stored value again when left.
 */
import { useId, useLayoutEffect, useRef, type InputHTMLAttributes, type SelectHTMLAttributes } from "react";
import type { DayKey } from "../../calendar-core/dayKey";
import { formatMinutes, parseTimeInput } from "../../schedule/timeLabels";

/** An editor's delete confirmation; "cancelled" gives the focus back to Delete when it goes away. */
export type ConfirmState = "hidden" | "shown" | "cancelled";

type PassedAttributes = Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "defaultValue" | "onChange" | "type">;

function useOutsideValue(value: string) {
  const ref = useRef<HTMLInputElement>(null);
  useLayoutEffect(() => {
    const input = ref.current;
    if (input && input !== document.activeElement && input.value !== value) input.value = value;
  }, [value]);
  const onBlur = () => {
    if (ref.current && ref.current.value !== value) ref.current.value = value;
  };
  return { ref, onBlur };
}

interface DayInputProps extends PassedAttributes {
  readonly value: DayKey | null;
  /** Every value the input reports while typed, null for an empty or unfinished date. */
  readonly onValue: (value: DayKey | null) => void;
}

export function DayInput({ value, onValue, ...rest }: DayInputProps) {
  const text = value ?? "";
  const { ref, onBlur } = useOutsideValue(text);
  // A date input's value is a complete "YYYY-MM-DD" or empty.
  const onChange = (typed: string) => onValue(typed === "" ? null : (typed as DayKey));
  return (
    <input
      {...rest}
      ref={ref}
      type="date"
      defaultValue={text}
      data-empty={value === null ? "" : undefined}
      onChange={(e) => onChange(e.target.value)}
      onBlur={onBlur}
    />
  );
}

interface TimeInputProps extends PassedAttributes {
  /** Minutes after midnight. */
  readonly minutes: number;
  /** Called only for a time with both hours and minutes within the day. */
  readonly onMinutes: (minutes: number) => void;
}

export function TimeInput({ minutes, onMinutes, ...rest }: TimeInputProps) {
  const text = formatMinutes(minutes);
  const { ref, onBlur } = useOutsideValue(text);
  const onChange = (typed: string) => {
    const parsed = parseTimeInput(typed);
    if (parsed !== null && parsed >= 0 && parsed < 24 * 60) onMinutes(parsed);
  };
  return <input {...rest} ref={ref} type="time" defaultValue={text} onChange={(e) => onChange(e.target.value)} onBlur={onBlur} />;
}

interface ChoicesProps<T extends string | number>
  extends Omit<SelectHTMLAttributes<HTMLSelectElement>, "value" | "defaultValue" | "onChange" | "children"> {
  readonly value: T;
  readonly options: readonly T[];
  readonly label: (option: T) => string;
  readonly onChoose: (option: T) => void;
}

/** A select over a list of values, each shown by `label`; what it reports is always one of `options`. */
export function Choices<T extends string | number>({ value, options, label, onChoose, ...rest }: ChoicesProps<T>) {
  const onChange = (chosen: string) => {
    const option = options.find((candidate) => String(candidate) === chosen);
    if (option !== undefined) onChoose(option);
  };
  return (
    <select {...rest} value={String(value)} onChange={(e) => onChange(e.target.value)}>
      {options.map((option) => (
        <option key={option} value={String(option)}>
          {label(option)}
        </option>
      ))}
    </select>
  );
}

interface RadioChoicesProps<T extends string> {
  /** The group's label. */
  readonly title: string;
  readonly value: T;
  readonly options: readonly T[];
  readonly label: (option: T) => string;
  readonly onChoose: (option: T) => void;
}

/**
 * The same choice as `Choices`, as a group of radio buttons: for choices that
 * are whole sentences, which a select cuts at its edge in a narrow window or
 * at the larger text sizes, while a radio's label wraps.
 */
export function RadioChoices<T extends string>({ title, value, options, label, onChoose }: RadioChoicesProps<T>) {
  const name = useId();
  return (
    <fieldset className="field choices">
      <legend>{title}</legend>
      {options.map((option) => (
        <label key={option} className="check">
          <input type="radio" name={name} value={option} checked={option === value} onChange={() => onChoose(option)} />
          <span>{label(option)}</span>
        </label>
      ))}
    </fieldset>
  );
}

interface EditorActionsProps {
  /** Null for a record not stored yet, which has nothing to delete. */
  readonly deleteLabel: string | null;
  /** Set when the delete confirmation was just cancelled, so the focus comes back to Delete. */
  readonly focusDelete: boolean;
  readonly onDelete: () => void;
  readonly cancelLabel: string;
  readonly onCancel: () => void;
  /** The form's submit button. */
  readonly saveLabel: string;
}

export function EditorActions({ deleteLabel, focusDelete, onDelete, cancelLabel, onCancel, saveLabel }: EditorActionsProps) {
  return (
    <div className="sheet-actions">
      {deleteLabel !== null && (
        <button type="button" className="link danger" autoFocus={focusDelete} onClick={onDelete}>
          {deleteLabel}
        </button>
      )}
      <span className="grow" />
      <button type="button" className="pill-btn" onClick={onCancel}>
        {cancelLabel}
      </button>
      <button type="submit" className="btn-primary">
        {saveLabel}
      </button>
    </div>
  );
}

interface DeleteConfirmProps {
  readonly question: string;
  readonly body: string;
  readonly choices: readonly { readonly label: string; readonly onChoose: () => void }[];
  readonly cancelLabel: string;
  readonly onCancel: () => void;
}

/** The delete confirmation; its Cancel takes the focus, so a stray Enter deletes nothing. */
export function DeleteConfirm({ question, body, choices, cancelLabel, onCancel }: DeleteConfirmProps) {
  return (
    <div className="confirm">
      <p>
        <b>{question}</b>
      </p>
      <p className="footnote">{body}</p>
      <div className="sheet-actions">
        {choices.map((choice) => (
          <button key={choice.label} type="button" className="btn-danger" onClick={choice.onChoose}>
            {choice.label}
          </button>
        ))}
        <button type="button" className="pill-btn" autoFocus onClick={onCancel}>
          {cancelLabel}
        </button>
      </div>
    </div>
  );
}
