/**
 * The editors' date and time inputs. Browsers report a half-typed date as an
 * empty value; a controlled input would then be reset to the stored date under
 * the user's fingers. These inputs take the value from outside only while they
 * do not have the focus, and show the stored value again when left.
 */
import { useLayoutEffect, useRef, type InputHTMLAttributes } from "react";
import type { DayKey } from "../calendar-core/dayKey";
import { formatMinutes, parseTimeInput } from "./timeLabels";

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
  return <input {...rest} ref={ref} type="date" defaultValue={text} onChange={(e) => onChange(e.target.value)} onBlur={onBlur} />;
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
