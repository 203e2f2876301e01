/** The page of one day: the almanac's record in a fixed order of blocks. */
import { Fragment } from "react";
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import { dayDistanceText } from "../../calendar-core/dayDistanceText";
import { dayDistance } from "../../calendar-core/dayKey";
import { dayHeaderFor, visibleAstronomicalItems } from "../../calendar-core/displayPrefs";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { useToday } from "../../schedule/useToday";
import { useSettings } from "../../settings/settingsStore";
import type { CatalogKey } from "../../words/catalog";
import { translate } from "../../words/translate";
import { toDayKey, type CalendarDate } from "../calendar/calendarDate";
import { DayScheduleCard } from "./DayScheduleCard";
import { doubleHourIndex, hourLabelWords } from "./doubleHours";
import { SkyCard } from "../sky/SkyCard";
import { HolidayNoteCard } from "./HolidayNoteCard";
import { ShareDayLink } from "./ShareDayLink";
import { useDayState } from "./useDayState";
import { YIJI_COLLAPSED_LIMIT, YiJiColumn } from "./YiJiColumn";

export interface DayDetailProps {
  readonly record: AlmanacDay;
  readonly date: CalendarDate;
  /** The region's lunar month table, or null until it has loaded. */
  readonly lunar: LunarMonthTable | null;
}

/**
 * Drawn again in place when another day is selected, so a selection changes
 * only the texts that differ; what belongs to one day (the expanded lists, a
 * share's outcome, an open sheet) is kept with its day and starts afresh on
 * another.
 */
export function DayDetail({ record, date, lunar }: DayDetailProps) {
  const { language, prefs } = useSettings();
  const day = toDayKey(date);
  const [expanded, setExpanded] = useDayState(day, false);
  const t = (key: CatalogKey) => translate(language, key);

  // The distance follows the date's change; the current double hour is taken at each drawing.
  const today = useToday();
  const distance = dayDistanceText(language, dayDistance(today, day));
  const currentHour = day === today ? doubleHourIndex(new Date().getHours()) : null;
  const collapsible = Math.max(record.yi.length, record.ji.length) > YIJI_COLLAPSED_LIMIT;
  const limit = collapsible && !expanded ? YIJI_COLLAPSED_LIMIT : undefined;

  return (
    <article className="detail">
      <div className="day-number">{date.day}</div>
      <div className="meta">{dayHeaderFor(record, prefs)}</div>
      {distance !== null && <div className="distance">{distance}</div>}
      <ShareDayLink language={language} record={record} date={date} prefs={prefs} />
      <div className="facts">
        {visibleAstronomicalItems(record, prefs).map((item, i) => (
          <span key={i}>{item.text}</span>
        ))}
      </div>
      {record.localTitle && <div className="local">{record.localTitle}</div>}
      <HolidayNoteCard date={day} lunar={lunar} />
      <SkyCard date={day} />
      <div className="card">
        <div className="grade">
          <span className="grade-k">{t("Labels.grade")}</span>
          {record.grade.text}
        </div>
        <div className="yiji">
          <YiJiColumn label={t("Labels.auspicious")} items={record.yi} tone="auspicious" limit={limit} />
          <YiJiColumn label={t("Labels.inauspicious")} items={record.ji} tone="inauspicious" limit={limit} />
          {collapsible && (
            <button
              type="button"
              className="link yiji-more"
              aria-expanded={expanded}
              onClick={() => setExpanded(!expanded)}
            >
              {t(expanded ? "Labels.showLess" : "Labels.showAll")}
            </button>
          )}
        </div>
      </div>
      <div className="card">
        <div className="block-title">{t("Labels.clash")}</div>
        <div className="block-body">{record.clash.text}</div>
      </div>
      <div className="card">
        <div className="block-title">{t("Labels.advanced")}</div>
        {record.advanced.length > 0 && (
          <ul className="items">
            {record.advanced.map((item, i) => (
              <li key={i}>{item.text}</li>
            ))}
          </ul>
        )}
        {record.spirits.length > 0 && (
          <ul className="chips">
            {record.spirits.map((item, i) => (
              <li key={i}>{item.text}</li>
            ))}
          </ul>
        )}
        {record.rawGrade && <div className="footnote">{record.rawGrade}</div>}
      </div>
      <div className="card">
        <div className="block-title">{t("Labels.hours")}</div>
        <ol className="hours">
          {record.hours.map((hour, i) => {
            const now = i === currentHour;
            const word = now ? "Labels.nowShort" : hour.auspicious ? "Labels.auspiciousShort" : "Labels.inauspiciousShort";
            return (
              <li key={i} className={`${hour.auspicious ? "good" : "bad"}${now ? " now" : ""}`}>
                <span>
                  {hourLabelWords(hour.branch).map((part, w) => (
                    <Fragment key={w}>
                      {w > 0 && " "}
                      <span className="hour-word">{part}</span>
                    </Fragment>
                  ))}
                </span>
                <small>{t(word)}</small>
              </li>
            );
          })}
        </ol>
      </div>
      <DayScheduleCard date={day} lunar={lunar} />
      {record.localNotes.map((note, i) => (
        <p key={i} className="footnote">
          {note}
        </p>
      ))}
      <p className="footnote">{record.verificationNote}</p>
      <p className="disclaimer">{record.disclaimer}</p>
    </article>
  );
}
