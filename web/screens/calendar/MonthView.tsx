import { memo, useCallback, useLayoutEffect, useMemo, useRef, type KeyboardEvent } from "react";
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import type { DayKey } from "../../calendar-core/dayKey";
import { gridCellText, type DisplayPrefs } from "../../calendar-core/displayPrefs";
import type { HolidayMark } from "../../holidays/holidayIndex";
import { holidayBadge } from "../../holidays/holidayText";
import type { UiLanguage } from "../../words/languages";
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
  /** The pointer moved on a day's cell (the day) or left it (null). */
  readonly onPointerDay: (day: CalendarDate | null) => void;
  readonly onMoveMonth: (count: number) => void;
  /** Enter on a day: its page is wanted (the screen brings it into view where it stands below the grid). */
  readonly onOpenDay: () => void;
}

const chunks = <T,>(list: readonly T[], size: number): T[][] =>
  Array.from({ length: Math.ceil(list.length / size) }, (_, i) => list.slice(i * size, i * size + size));

/** What a cell shows that changes only with the month and the language. */
interface GridDay {
  readonly date: CalendarDate;
  readonly dayKey: DayKey;
  /** The records' key. */
  readonly recordKey: string;
  readonly inRange: boolean;
  readonly spokenDate: string;
}

/**
 * The month grid. It is one tab stop: the selected day (or the shown month's
 * 1st while the selection lies in another month) takes the focus, and the
 * arrow, Home/End and PageUp/PageDown keys move the selection with the focus.
 * Each cell draws again only when what it shows changes, so selecting a day
 * draws the two cells whose selection changed.
 */
export function MonthView(props: MonthViewProps) {
  const { language, prefs, shown, days, firstWeekday, today, selected, records, itemDays, markOf } = props;
  const { canMoveMonth, onMoveMonth, onSelect, onOpenDay, onPointerDay } = props;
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

  const gridDays = useMemo(
    () =>
      days.map(
        (date): GridDay => ({
          date,
          dayKey: toDayKey(date),
          recordKey: calendarDateKey(date),
          inRange: inSupportedRange(date),
          spokenDate: fullDateName(language, date),
        }),
      ),
    [days, language],
  );

  const selectedInGrid = inSupportedRange(selected) && days.some((date) => sameCalendarDate(date, selected));
  const tabStop = selectedInGrid ? selected : { ...shown, day: 1 };

  const onCellKeyDown = useCallback(
    (date: CalendarDate, event: KeyboardEvent<HTMLButtonElement>) => {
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
    },
    [firstWeekday, onSelect, onOpenDay],
  );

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
        {chunks(gridDays, 7).map((week) => (
          <div role="row" key={week[0]!.recordKey}>
            {week.map((day) => (
              <MonthCell
                key={day.recordKey}
                day={day}
                language={language}
                prefs={prefs}
                out={day.date.month !== shown.month}
                isToday={sameCalendarDate(day.date, today)}
                isSelected={sameCalendarDate(day.date, selected)}
                tabStop={sameCalendarDate(day.date, tabStop)}
                record={records.get(day.recordKey)}
                mark={day.inRange ? markOf(day.dayKey) : undefined}
                hasItems={itemDays.has(day.dayKey)}
                onSelect={onSelect}
                onPointerDay={onPointerDay}
                onKeyDown={onCellKeyDown}
              />
            ))}
          </div>
        ))}
      </div>
    </>
  );
}

interface MonthCellProps {
  readonly day: GridDay;
  readonly language: UiLanguage;
  readonly prefs: DisplayPrefs;
  /** A day of the month before or after the shown one. */
  readonly out: boolean;
  readonly isToday: boolean;
  readonly isSelected: boolean;
  readonly tabStop: boolean;
  readonly record: AlmanacDay | undefined;
  readonly mark: HolidayMark | undefined;
  readonly hasItems: boolean;
  readonly onSelect: (date: CalendarDate) => void;
  readonly onPointerDay: (day: CalendarDate | null) => void;
  readonly onKeyDown: (date: CalendarDate, event: KeyboardEvent<HTMLButtonElement>) => void;
}

const MonthCell = memo(function MonthCell(props: MonthCellProps) {
  const { day, language, prefs, record, mark, isSelected, onSelect, onPointerDay, onKeyDown } = props;
  const label = record ? gridCellText(record, prefs) : null;
  const classes = [
    "cell",
    props.out && "out",
    props.isToday && "today",
    isSelected && "sel",
    record?.gridBadge && "badge-day",
    mark && `hol-${mark.kind}`,
    props.hasItems && "has-items",
  ];
  const spoken = [day.spokenDate, label?.text, mark && holidayBadge(language, mark.kind)];
  return (
    <button
      type="button"
      role="gridcell"
      className={classes.filter(Boolean).join(" ")}
      aria-selected={isSelected}
      aria-label={spoken.filter(Boolean).join(", ")}
      tabIndex={props.tabStop ? 0 : -1}
      disabled={!day.inRange}
      onClick={() => onSelect(day.date)}
      onPointerMove={() => onPointerDay(day.date)}
      onPointerLeave={() => onPointerDay(null)}
      onKeyDown={(event) => onKeyDown(day.date, event)}
    >
      <strong>{day.date.day}</strong>
      <span className={label?.isTerm ? "term" : undefined}>{label?.text ?? ""}</span>
      <HolidayBadge language={language} mark={mark} />
    </button>
  );
});
