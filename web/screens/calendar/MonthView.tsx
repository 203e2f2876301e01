import { useLayoutEffect, useRef, type KeyboardEvent } from "react";
import type { DayKey } from "../../calendar-core/dayKey";
import { gridCellText, type DisplayPrefs } from "../../calendar-core/displayPrefs";
import type { HolidayMark } from "../../holidays/holidayIndex";
import { holidayBadge } from "../../holidays/holidayText";
import type { UiLanguage } from "../../settings/languages";
import {
  calendarDateKey,
  inSupportedRange,
  sameCalendarDate,
  toDayKey,
  type CalendarDate,
  type CalendarMonth,
} from "./calendarDate";
import { CalendarHead } from "./CalendarHead";
import { fullDateName, monthTitle, narrowWeekdayNames } from "./calendarNames";
import { gridKeyTarget } from "./gridKeys";
import type { DayRecords } from "./useDayRecords";
import { HolidayBadge } from "./HolidayBadge";
import type { Weekday } from "./monthGrid";

export interface MonthViewProps {
  readonly language: UiLanguage;
  readonly prefs: DisplayPrefs;
  readonly shown: CalendarMonth;
  readonly days: readonly CalendarDate[];
  readonly firstWeekday: Weekday;
  readonly today: CalendarDate;
  readonly selected: CalendarDate;
  readonly records: DayRecords;
  readonly itemDays: ReadonlySet<DayKey>;
  readonly markOf: (day: DayKey) => HolidayMark | undefined;
  readonly canMoveMonth: (count: -1 | 1) => boolean;
  readonly onSelect: (date: CalendarDate) => void;
  readonly onMoveMonth: (count: number) => void;
  /** Enter on a day: its page is wanted (the screen brings it into view where it stands below the grid). */
  readonly onOpenDay: () => void;
}

const chunks = <T,>(list: readonly T[], size: number): T[][] =>
  Array.from({ length: Math.ceil(list.length / size) }, (_, i) => list.slice(i * size, i * size + size));

/**
 * The month grid. It is one tab stop: the selected day (or the shown month's
 * 1st while the selection lies in another month) takes the focus, and the
 * arrow, Home/End and PageUp/PageDown keys move the selection with the focus.
 */
export function MonthView(props: MonthViewProps) {
  const { language, shown, days, firstWeekday, selected, canMoveMonth, onMoveMonth, onSelect, onOpenDay } = props;
  const gridRef = useRef<HTMLDivElement>(null);
  const followSelection = useRef(false);

  // After a key moved the selection, the focus goes to the newly selected cell. The
  // focused cell may have left with the month it belonged to, dropping the focus to
  // the page; the focus is taken back only from there or from within the grid.
  useLayoutEffect(() => {
    const grid = gridRef.current;
    if (!followSelection.current || !grid) return;
    followSelection.current = false;
    const active = document.activeElement;
    if (active === null || active === document.body || grid.contains(active)) {
      grid.querySelector<HTMLElement>('[tabindex="0"]')?.focus();
    }
  });

  const selectedInGrid = inSupportedRange(selected) && days.some((date) => sameCalendarDate(date, selected));
  const tabStop = selectedInGrid ? selected : { ...shown, day: 1 };

  const onKeyDown = (date: CalendarDate) => (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.key === "Enter") {
      event.preventDefault();
      onSelect(date);
      onOpenDay();
      return;
    }
    const target = gridKeyTarget(event.key, date, firstWeekday);
    if (!target) return;
    event.preventDefault();
    followSelection.current = true;
    onSelect(target);
  };

  const title = monthTitle(language, shown);
  return (
    <>
      <CalendarHead
        language={language}
        title={title}
        previousLabel="PagingStrings.previousMonth"
        nextLabel="PagingStrings.nextMonth"
        canPrevious={canMoveMonth(-1)}
        canNext={canMoveMonth(1)}
        onMove={onMoveMonth}
      />
      <div className="grid" role="grid" aria-label={title} ref={gridRef}>
        <div role="row">
          {narrowWeekdayNames(language, firstWeekday).map((name, i) => (
            <div key={i} className="wd" role="columnheader">
              {name}
            </div>
          ))}
        </div>
        {chunks(days, 7).map((week) => (
          <div role="row" key={calendarDateKey(week[0]!)}>
            {week.map((date) => (
              <MonthCell
                key={calendarDateKey(date)}
                date={date}
                tabStop={sameCalendarDate(date, tabStop)}
                onKeyDown={onKeyDown(date)}
                {...props}
              />
            ))}
          </div>
        ))}
      </div>
    </>
  );
}

function MonthCell({
  date,
  tabStop,
  onKeyDown,
  language,
  prefs,
  shown,
  today,
  selected,
  records,
  itemDays,
  markOf,
  onSelect,
}: MonthViewProps & { date: CalendarDate; tabStop: boolean; onKeyDown: (event: KeyboardEvent<HTMLButtonElement>) => void }) {
  const key = toDayKey(date);
  const record = records.get(calendarDateKey(date));
  const label = record ? gridCellText(record, prefs) : null;
  const mark = inSupportedRange(date) ? markOf(key) : undefined;
  const isSelected = sameCalendarDate(date, selected);
  const classes = [
    "cell",
    date.month !== shown.month && "out",
    sameCalendarDate(date, today) && "today",
    isSelected && "sel",
    record?.gridBadge && "badge-day",
    mark && `hol-${mark.kind}`,
    itemDays.has(key) && "has-items",
  ];
  const spoken = [fullDateName(language, date), label?.text, mark && holidayBadge(language, mark.kind)];
  return (
    <button
      type="button"
      role="gridcell"
      className={classes.filter(Boolean).join(" ")}
      aria-selected={isSelected}
      aria-label={spoken.filter(Boolean).join(", ")}
      tabIndex={tabStop ? 0 : -1}
      disabled={!inSupportedRange(date)}
      onClick={() => onSelect(date)}
      onKeyDown={onKeyDown}
    >
      <strong>{date.day}</strong>
      <span className={label?.isTerm ? "term" : undefined}>{label?.text ?? ""}</span>
      <HolidayBadge language={language} mark={mark} />
    </button>
  );
}
