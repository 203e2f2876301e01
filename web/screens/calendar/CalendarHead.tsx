import type { UiLanguage } from "../../words/languages";
import type { CatalogKey } from "../../words/catalog";
import { translate } from "../../words/translate";

export interface CalendarHeadProps {
  readonly language: UiLanguage;
  readonly title: string;
  readonly previousLabel: CatalogKey;
  readonly nextLabel: CatalogKey;
  /** False at the supported range's first (or last) step: the arrow is shown disabled and does nothing. */
  readonly canPrevious: boolean;
  readonly canNext: boolean;
  readonly onMove: (count: -1 | 1) => void;
}

/**
 * A view's "‹ title ›" head. An arrow that cannot move stays focusable
 * (aria-disabled rather than disabled), so keyboard focus is not lost when it
 * reaches the end of the range.
 */
export function CalendarHead({ language, title, previousLabel, nextLabel, canPrevious, canNext, onMove }: CalendarHeadProps) {
  const arrow = (count: -1 | 1, label: CatalogKey, enabled: boolean, symbol: string) => (
    <button
      type="button"
      className="nav-btn"
      aria-label={translate(language, label)}
      aria-disabled={!enabled}
      onClick={() => enabled && onMove(count)}
    >
      {symbol}
    </button>
  );
  return (
    <div className="cal-head">
      {arrow(-1, previousLabel, canPrevious, "‹")}
      <h2>{title}</h2>
      {arrow(1, nextLabel, canNext, "›")}
    </div>
  );
}
