import { memo } from "react";
import { SUPPORTED_YEARS, formatDayKey } from "../../calendar-core/dayKey";
import type { UiLanguage } from "../../words/languages";
import type { CatalogKey } from "../../words/catalog";
import { translate } from "../../words/translate";
import { splitDateText, toDayKey, type CalendarDate } from "./calendarDate";
import { CALENDAR_VIEWS, type CalendarView } from "./calendarView";

const JUMP_MIN = formatDayKey(SUPPORTED_YEARS.lower, 1, 1);
const JUMP_MAX = formatDayKey(SUPPORTED_YEARS.upper, 12, 31);

export interface CalendarBarProps {
  readonly language: UiLanguage;
  readonly view: CalendarView;
  readonly selected: CalendarDate;
  readonly onView: (view: CalendarView) => void;
  readonly onToday: () => void;
  readonly onSearch: () => void;
  readonly onSelect: (date: CalendarDate) => void;
}

/** The view switch, "Today", the search button and the date jump. */
export function CalendarBar({ language, view, selected, onView, onToday, onSearch, onSelect }: CalendarBarProps) {
  const t = (key: CatalogKey) => translate(language, key);
  const searchLabel = t("SearchStrings.title");
  const jumpLabel = t("JumpStrings.title");
  return (
    <div className="cal-bar">
      <div className="seg" role="tablist">
        {CALENDAR_VIEWS.map(({ id, label }) => (
          <button
            key={id}
            type="button"
            role="tab"
            className={view === id ? "on" : undefined}
            aria-selected={view === id}
            onClick={() => onView(id)}
          >
            {t(label)}
          </button>
        ))}
      </div>
      <button type="button" className="pill-btn" onClick={onToday}>
        {t("Host.Today")}
      </button>
      <button type="button" className="pill-btn" aria-label={searchLabel} onClick={onSearch}>
        {`🔍 ${searchLabel}`}
      </button>
      <DateJump label={jumpLabel} selected={selected} onSelect={onSelect} />
    </div>
  );
}

interface DateJumpProps {
  readonly label: string;
  readonly selected: CalendarDate;
  readonly onSelect: (date: CalendarDate) => void;
}

/**
 * The date field, drawn again only when its day or label changes: the
 * renderer writes a field's type and name anew at every drawing, so the bar
 * redrawn for anything else would change the page with nothing to show.
 */
const DateJump = memo(function DateJump({ label, selected, onSelect }: DateJumpProps) {
  return (
    <label className="jump">
      <span className="vh">{label}</span>
      <input
        type="date"
        aria-label={label}
        min={JUMP_MIN}
        max={JUMP_MAX}
        value={toDayKey(selected)}
        onChange={(e) => {
          const date = splitDateText(e.currentTarget.value);
          if (date) onSelect(date);
        }}
      />
    </label>
  );
});
