/** One found day: the row that opens it in the calendar, and its two actions. */
import { dayDistance, todayString, type DayKey } from "../../calendar-core/dayKey";
import { dayDistanceText } from "../../calendar-core/dayDistanceText";
import { holidayBadge } from "../../holidays/holidayText";
import { pickLocalizedName } from "../../holidays/holidayNames";
import type { HolidayMark } from "../../holidays/holidayIndex";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { fullDateLabel } from "./finderLabels";
import type { ScannedDay } from "./finderScan";

export interface FoundDayFacts {
  readonly fullDate: string;
  readonly distance: string | null;
  readonly holiday: { readonly text: string; readonly kind: HolidayMark["kind"] } | null;
}

export function foundDayFacts(language: UiLanguage, day: ScannedDay, mark: HolidayMark | undefined, today: DayKey = todayString()): FoundDayFacts {
  const holiday = !mark
    ? null
    : mark.kind === "off"
      ? { kind: mark.kind, text: `${holidayBadge(language, "off")} · ${pickLocalizedName(mark.name, language, mark.region)}` }
      : { kind: mark.kind, text: holidayBadge(language, "work") };
  return { fullDate: fullDateLabel(language, day.date), distance: dayDistanceText(language, dayDistance(today, day.date)), holiday };
}

export interface FoundDayRowProps {
  readonly language: UiLanguage;
  readonly day: ScannedDay;
  readonly facts: FoundDayFacts;
  onOpen(date: DayKey): void;
  onAdd(date: DayKey): void;
  onShare(day: ScannedDay, facts: FoundDayFacts): void;
}

export function FoundDayRow({ language, day, facts, onOpen, onAdd, onShare }: FoundDayRowProps) {
  return (
    <li>
      <button type="button" className="pick-row" onClick={() => onOpen(day.date)}>
        <span className="pick-row-head">
          <strong>{facts.fullDate}</strong>
          <span className="distance">{facts.distance ?? translate(language, "CountdownStrings.today")}</span>
        </span>
        <span className="pick-row-meta">
          {day.lunar !== null && <small>{day.lunar}</small>}
          <span className="pill tier">{day.rating}</span>
          {facts.holiday && <span className={`pill hol-${facts.holiday.kind}`}>{facts.holiday.text}</span>}
        </span>
      </button>
      <span className="pick-actions">
        <button type="button" className="link pick-add" onClick={() => onAdd(day.date)}>
          {"＋ "}
          {translate(language, "DayFinderStrings.addToSchedule")}
        </button>
        <button type="button" className="link" onClick={() => onShare(day, facts)}>
          {translate(language, "DayFinderStrings.share")}
        </button>
      </span>
    </li>
  );
}
