import type { DayKey } from "../../calendar-core/dayKey";
import { gridCellText, type DisplayPrefs } from "../../calendar-core/displayPrefs";
import type { HolidayMark } from "../../holidays/holidayIndex";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import type { AlmanacItem } from "../../calendar-core/almanacDay";
import { splitNothingFavourable } from "../../calendar-core/nothingFavourable";
import { calendarDateKey, inSupportedRange, sameCalendarDate, toDayKey, type CalendarDate } from "./calendarDate";
import { CalendarHead } from "./CalendarHead";
import { shortWeekdayName } from "./calendarNames";
import { weekTitle } from "./weekTitle";
import { HolidayBadge } from "./HolidayBadge";
import type { DayRecords } from "./useDayRecords";

/** How many favourable activities a week row names. */
const WEEK_ROW_ACTIVITIES = 3;

export interface WeekViewProps {
  readonly language: UiLanguage;
  readonly prefs: DisplayPrefs;
  readonly days: readonly CalendarDate[];
  readonly today: CalendarDate;
  readonly selected: CalendarDate;
  readonly records: DayRecords;
  readonly itemDays: ReadonlySet<DayKey>;
  readonly markOf: (day: DayKey) => HolidayMark | undefined;
  readonly canMoveWeek: (count: -1 | 1) => boolean;
  readonly onSelect: (date: CalendarDate) => void;
  /** The pointer moved on a day's row (the day) or left it (null). */
  readonly onPointerDay: (day: CalendarDate | null) => void;
  readonly onMoveWeek: (count: -1 | 1) => void;
}

/** The selected day's week, a row per day, under arrows that step a week and the week's heading. */
export function WeekView(props: WeekViewProps) {
  const { language, prefs, days, today, selected, records, itemDays, markOf, onSelect, onPointerDay } = props;
  return (
    <>
    <CalendarHead
      language={language}
      title={weekTitle(language, days, prefs.weekNumbering)}
      previousLabel="PagingStrings.previousWeek"
      nextLabel="PagingStrings.nextWeek"
      canPrevious={props.canMoveWeek(-1)}
      canNext={props.canMoveWeek(1)}
      onMove={props.onMoveWeek}
    />
    <ol className="week">
      {days.map((date) => {
        const key = toDayKey(date);
        const record = records.get(calendarDateKey(date));
        const label = record ? gridCellText(record, prefs) : null;
        const inRange = inSupportedRange(date);
        const classes = [
          "wk-row",
          sameCalendarDate(date, selected) && "sel",
          sameCalendarDate(date, today) && "today",
          itemDays.has(key) && "has-items",
        ];
        return (
          <li key={calendarDateKey(date)}>
            <button
              type="button"
              className={classes.filter(Boolean).join(" ")}
              disabled={!inRange}
              onClick={() => onSelect(date)}
              onPointerMove={() => onPointerDay(date)}
              onPointerLeave={() => onPointerDay(null)}
            >
              <span className="wk-date">
                <strong>{date.day}</strong>
                <span>{shortWeekdayName(language, date)}</span>
                <HolidayBadge language={language} mark={inRange ? markOf(key) : undefined} />
              </span>
              <span className="wk-body">
                <span className={label?.isTerm ? "term" : undefined}>{label?.text ?? ""}</span>
                {record && record.yi.length > 0 && <WeekRowFavourable language={language} items={record.yi} />}
              </span>
            </button>
          </li>
        );
      })}
    </ol>
    </>
  );
}

/**
 * The row's favourable line: the badge and the first activities, or the
 * statement that nothing is favourable, without the badge, before any
 * activities still favourable despite it.
 */
function WeekRowFavourable({ language, items }: { language: UiLanguage; items: readonly AlmanacItem[] }) {
  const { statement, rest } = splitNothingFavourable(items);
  const activities = rest
    .slice(0, WEEK_ROW_ACTIVITIES)
    .map((item) => item.text)
    .join("\u3000");
  return (
    <span className="wk-yi">
      {statement && (rest.length > 0 ? `${statement.text}\u3000` : statement.text)}
      {rest.length > 0 && (
        <>
          <span className="badge auspicious">{translate(language, "Labels.auspicious")}</span> {activities}
        </>
      )}
    </span>
  );
}
