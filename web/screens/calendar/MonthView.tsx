import type { DayKey } from "../../calendar-core/dayKey";
import { gridCellText, type DisplayPrefs } from "../../calendar-core/displayPrefs";
import type { HolidayMark } from "../../holidays/holidayIndex";
import type { UiLanguage } from "../../settings/languages";
import { translate } from "../../settings/translate";
import {
  calendarDateKey,
  inSupportedRange,
  sameCalendarDate,
  toDayKey,
  type CalendarDate,
  type CalendarMonth,
} from "./calendarDate";
import { monthTitle, narrowWeekdayNames } from "./calendarNames";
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
  readonly onSelect: (date: CalendarDate) => void;
  readonly onMoveMonth: (count: number) => void;
}

export function MonthView(props: MonthViewProps) {
  const { language, shown, firstWeekday, onMoveMonth } = props;
  return (
    <>
      <div className="cal-head">
        <button
          type="button"
          className="nav-btn"
          aria-label={translate(language, "PagingStrings.previousMonth")}
          onClick={() => onMoveMonth(-1)}
        >
          ‹
        </button>
        <h2>{monthTitle(language, shown)}</h2>
        <button
          type="button"
          className="nav-btn"
          aria-label={translate(language, "PagingStrings.nextMonth")}
          onClick={() => onMoveMonth(1)}
        >
          ›
        </button>
      </div>
      <div className="grid" role="grid" aria-label={monthTitle(language, shown)}>
        {narrowWeekdayNames(language, firstWeekday).map((name, i) => (
          <div key={i} className="wd" role="columnheader">
            {name}
          </div>
        ))}
        {props.days.map((date) => (
          <MonthCell key={calendarDateKey(date)} date={date} {...props} />
        ))}
      </div>
    </>
  );
}

function MonthCell({
  date,
  language,
  prefs,
  shown,
  today,
  selected,
  records,
  itemDays,
  markOf,
  onSelect,
}: MonthViewProps & { date: CalendarDate }) {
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
  return (
    <button
      type="button"
      role="gridcell"
      className={classes.filter(Boolean).join(" ")}
      aria-selected={isSelected}
      disabled={!inSupportedRange(date)}
      onClick={() => onSelect(date)}
    >
      <strong>{date.day}</strong>
      <span className={label?.isTerm ? "term" : undefined}>{label?.text ?? ""}</span>
      <HolidayBadge language={language} mark={mark} />
    </button>
  );
}
