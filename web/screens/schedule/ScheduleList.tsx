/**
 * The schedule list, drawn in part (see WindowedList): a list of tens of
 * thousands of rows opens and scrolls as fast as a short one.
 */
import { memo, useCallback } from "react";
import type { ScheduleEntry, ScheduleTarget } from "../../schedule/scheduleList";
import { formatDateWithWeekday } from "../../schedule/formatDateWithWeekday";
import type { UiLanguage } from "../../words/languages";
import { WindowedList } from "../longList/WindowedList";

/** A row's height before any row was measured (one line of title, one of detail). */
const FIRST_ESTIMATE = 64;

export interface ScheduleListProps {
  readonly language: UiLanguage;
  /** How many rows the list has; a new value (or a new `entryAt`) is a new list. */
  readonly count: number;
  /** The entry of row `index`, asked only for drawn rows. */
  readonly entryAt: (index: number) => ScheduleEntry;
  readonly onOpen: (target: ScheduleTarget) => void;
}

/** Drawn again only when its rows or texts change, not when an editor opens or closes over it. */
export const ScheduleList = memo(function ScheduleList({ language, count, entryAt, onOpen }: ScheduleListProps) {
  const renderRow = useCallback(
    (entry: ScheduleEntry) => <ScheduleRow entry={entry} language={language} onOpen={onOpen} />,
    [language, onOpen],
  );
  return (
    <WindowedList
      className="sched-list"
      count={count}
      rowAt={entryAt}
      keyOf={entryKey}
      renderRow={renderRow}
      firstEstimate={FIRST_ESTIMATE}
      startsInView
    />
  );
});

const entryKey = (entry: ScheduleEntry) => entry.key;

interface ScheduleRowProps {
  readonly entry: ScheduleEntry;
  readonly language: UiLanguage;
  readonly onOpen: (target: ScheduleTarget) => void;
}

const ScheduleRow = memo(function ScheduleRow({ entry, language, onOpen }: ScheduleRowProps) {
  return (
    <button type="button" className="sched-row" onClick={() => onOpen(entry.opens)}>
      <span className={entry.isReminder ? "dot dot-r" : "dot"} aria-hidden="true" />
      <span className="sched-main">
        <b>{entry.title}</b>
        {entry.subLine && <small>{entry.subLine}</small>}
      </span>
      <span className="sched-date">{entry.date ? formatDateWithWeekday(language, entry.date) : "—"}</span>
    </button>
  );
});
