import type { UiLanguage } from "../../words/languages";
import { calendarMonthLength, sameCalendarDate, type CalendarDate } from "./calendarDate";
import { CalendarHead } from "./CalendarHead";
import { shortMonthName, yearTitle } from "./calendarNames";
import { monthOffset, type Weekday } from "./monthGrid";

const MONTHS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12] as const;

export interface YearViewProps {
  readonly language: UiLanguage;
  readonly year: number;
  readonly firstWeekday: Weekday;
  readonly today: CalendarDate;
  readonly selected: CalendarDate;
  readonly onPickMonth: (month: number) => void;
  readonly canMoveYear: (count: -1 | 1) => boolean;
  readonly onMoveYear: (count: number) => void;
}

/** Twelve mini months of the shown year. */
export function YearView(props: YearViewProps) {
  const { language, year, firstWeekday, today, selected, onPickMonth } = props;
  return (
    <>
      <CalendarHead
        language={language}
        title={yearTitle(language, year)}
        previousLabel="PagingStrings.previousYear"
        nextLabel="PagingStrings.nextYear"
        canPrevious={props.canMoveYear(-1)}
        canNext={props.canMoveYear(1)}
        onMove={props.onMoveYear}
      />
      <div className="year">
        {MONTHS.map((month) => (
          <button key={month} type="button" className="mini" onClick={() => onPickMonth(month)}>
            <span className="mini-title">{shortMonthName(language, month)}</span>
            <span className="mini-grid">
              {Array.from({ length: monthOffset({ year, month }, firstWeekday) }, (_, i) => (
                <span key={`blank-${i}`} />
              ))}
              {Array.from({ length: calendarMonthLength(year, month) }, (_, i) => {
                const date = { year, month, day: i + 1 };
                const mark = sameCalendarDate(date, today) ? "today" : sameCalendarDate(date, selected) ? "sel" : undefined;
                return (
                  <span key={i} className={mark}>
                    {i + 1}
                  </span>
                );
              })}
            </span>
          </button>
        ))}
      </div>
    </>
  );
}
