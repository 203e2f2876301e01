/** The finder's span as a radio group: one tab stop, arrow keys move and choose, Home and End go to the ends. */
import { useRef, type KeyboardEvent } from "react";
import { FINDER_SPANS, type FinderSpan } from "../../calendar-core/dayFinderSpan";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";

export interface SpanPickerProps {
  readonly language: UiLanguage;
  readonly span: FinderSpan;
  readonly labelledBy: string;
  onChoose(span: FinderSpan): void;
}

export function SpanPicker({ language, span, labelledBy, onChoose }: SpanPickerProps) {
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const move = (event: KeyboardEvent, index: number) => {
    const last = FINDER_SPANS.length - 1;
    const target =
      event.key === "ArrowRight" || event.key === "ArrowDown" ? (index === last ? 0 : index + 1)
      : event.key === "ArrowLeft" || event.key === "ArrowUp" ? (index === 0 ? last : index - 1)
      : event.key === "Home" ? 0
      : event.key === "End" ? last
      : null;
    if (target === null) return;
    event.preventDefault();
    onChoose(FINDER_SPANS[target]!);
    buttons.current[target]?.focus();
  };
  return (
    <div className="seg" role="radiogroup" aria-labelledby={labelledBy}>
      {FINDER_SPANS.map((option, index) => {
        const on = option === span;
        return (
          <button
            key={option}
            ref={(element) => void (buttons.current[index] = element)}
            type="button"
            role="radio"
            aria-checked={on}
            tabIndex={on ? 0 : -1}
            className={on ? "on" : undefined}
            onClick={() => onChoose(option)}
            onKeyDown={(event) => move(event, index)}
          >
            {translate(language, `DayFinderStrings.span.${option}`)}
          </button>
        );
      })}
    </div>
  );
}
