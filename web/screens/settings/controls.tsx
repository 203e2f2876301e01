/** The settings screens' rows: a switch, a drop-down and a radio group of row buttons. */
import { useId, useRef, type KeyboardEvent, type ReactNode } from "react";

/** A row holding its label and a switch; the label names the switch. */
export function SwitchRow({ label, on, set, disabled = false }: { label: ReactNode; on: boolean; set: (on: boolean) => void; disabled?: boolean }) {
  return (
    <label className="row">
      <span>{label}</span>
      <input type="checkbox" role="switch" checked={on} disabled={disabled} onChange={(event) => set(event.target.checked)} />
    </label>
  );
}

export interface Choice<T> {
  readonly value: T;
  readonly label: string;
}

/** A row holding its label and a drop-down of choices; values may be text or numbers. */
export function SelectRow<T extends string | number>({
  label,
  value,
  choices,
  onChoose,
}: {
  label: string;
  value: T;
  choices: readonly Choice<T>[];
  onChoose: (value: T) => void;
}) {
  return (
    <label className="row">
      <span>{label}</span>
      <select
        value={String(value)}
        onChange={(event) => {
          const chosen = choices.find((choice) => String(choice.value) === event.target.value);
          if (chosen) onChoose(chosen.value);
        }}
      >
        {choices.map((choice) => (
          <option key={String(choice.value)} value={String(choice.value)}>
            {choice.label}
          </option>
        ))}
      </select>
    </label>
  );
}

const NEXT_KEYS: Readonly<Record<string, number>> = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };

/**
 * A titled group of row buttons, one per choice, of which the current one is
 * the checked radio and carries `mark`. Only the current one is in the tab
 * order; the arrow keys move to the next or previous choice and pick it.
 */
export function RadioGroup<T>({
  title,
  choices,
  current,
  mark,
  onPick,
}: {
  title: string;
  choices: readonly Choice<T>[];
  current: T;
  mark: string;
  onPick: (value: T) => void;
}) {
  const titleId = useId();
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const move = (event: KeyboardEvent, index: number) => {
    const step = NEXT_KEYS[event.key];
    if (step === undefined) return;
    event.preventDefault();
    const next = (index + step + choices.length) % choices.length;
    onPick(choices[next]!.value);
    buttons.current[next]?.focus();
  };
  return (
    <>
      <h2 className="group-title" id={titleId}>
        {title}
      </h2>
      <div className="group" role="radiogroup" aria-labelledby={titleId}>
        {choices.map((choice, index) => {
          const checked = choice.value === current;
          return (
            <button
              key={String(choice.value)}
              ref={(button) => void (buttons.current[index] = button)}
              type="button"
              className="row-button"
              role="radio"
              aria-checked={checked}
              tabIndex={checked ? 0 : -1}
              onClick={() => onPick(choice.value)}
              onKeyDown={(event) => move(event, index)}
            >
              <span>{choice.label}</span>
              {checked && (
                <span className="trail" aria-hidden="true">
                  {mark}
                </span>
              )}
            </button>
          );
        })}
      </div>
    </>
  );
}
