/**
 * The search sheet over the calendar: one line searched on every keystroke
 * across dates, solar terms, festivals, events and reminders. A date result
 * selects its day; an event or reminder opens its editor over the sheet.
 */
import { useCallback, useMemo, useState } from "react";
import { openDataPack } from "../../calendar-core/dataPackRuntime";
import { parseDayKey, SUPPORTED_YEARS, todayString, type DayKey } from "../../calendar-core/dayKey";
import { parseSearchQuery } from "../../calendar-core/searchQuery";
import { searchCalendar, type SearchAnswer, type SearchResult } from "../../calendar-core/searchCalendar";
import { useLunarLookup } from "../../calendar-core/useLunarLookup";
import { EventEditor } from "../schedule/EventEditor";
import { ReminderEditor } from "../schedule/ReminderEditor";
import { eventStore, reminderStore } from "../../schedule/stores";
import type { CatalogKey } from "../../words/catalog";
import { useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { WindowedList } from "../longList/WindowedList";
import { Sheet } from "../sheet/Sheet";
import { resultGroups } from "./resultGroups";
import { useShownNames } from "./useShownNames";
import { searchEvents, searchReminders, searchSheetContext, sharedSearchNames } from "./sharedSearchRecords";
import { useSolarTermDates } from "./useSolarTermDates";

export interface SearchSheetProps {
  /** Selects the day in the calendar's month view. */
  readonly onPickDate: (date: DayKey) => void;
  readonly onClose: () => void;
}

/** A result row's height before any was measured (one line at the least touch height). */
const FIRST_ESTIMATE = 44;

const indexKey = (_result: SearchResult, index: number) => String(index);

const NO_ANSWER: SearchAnswer = { results: [], outOfRangeYear: null };

type EditorTarget = { readonly kind: "event" | "reminder"; readonly id: string };

export function SearchSheet({ onPickDate, onClose }: SearchSheetProps) {
  const { language, region } = useSettings();
  const t = (key: CatalogKey, params?: Record<string, string | number>) => translate(language, key, params);
  const events = eventStore.use();
  const reminders = reminderStore.use();
  const lunar = useLunarLookup(region);
  const [query, setQuery] = useState("");
  const [target, setTarget] = useState<EditorTarget | null>(null);
  const today = todayString();
  const thisYear = parseDayKey(today)[0];

  const typedYear = parseSearchQuery(query).year;
  const wanted = useMemo(() => [thisYear, thisYear + 1, ...(typedYear === null ? [] : [typedYear])], [thisYear, typedYear]);
  const terms = useSolarTermDates(language, region, wanted, openDataPack);
  const shown = useShownNames(language, region, lunar, thisYear, openDataPack);

  // Prepared when a store, the table or the day changes (mostly ahead, by the
  // shell), never per keystroke: each reminder's next date, every title
  // lower-cased; and the names of the terms and festivals. A blank line
  // searches nothing, so the open itself prepares none of it: one in the
  // first seconds, before the shell has made them, is not held up by them.
  const blank = query.trim() === "";
  const context = useMemo(
    () =>
      blank
        ? null
        : searchSheetContext(
            language,
            today,
            lunar,
            searchEvents(events),
            searchReminders(reminders, today, lunar),
            sharedSearchNames(language, shown),
            terms,
          ),
    [blank, language, today, lunar, events, reminders, shown, terms],
  );
  const answer = useMemo(() => (context === null ? NO_ANSWER : searchCalendar(query, context)), [query, context]);

  const pick = useCallback(
    (result: SearchResult) => {
      if (result.group === "event") setTarget({ kind: "event", id: result.eventId });
      else if (result.group === "reminder") setTarget({ kind: "reminder", id: result.reminderId });
      else {
        onPickDate(result.date);
        onClose();
      }
    },
    [onPickDate, onClose],
  );

  // A search may answer thousands of rows: each group's list draws only those in view.
  const groups = useMemo(() => resultGroups(answer.results), [answer]);
  const renderRow = useCallback(
    (result: SearchResult) => (
      <button type="button" className="search-row" onClick={() => pick(result)}>
        <span>{result.title}</span>
        {result.date !== null && <small>{result.date}</small>}
      </button>
    ),
    [pick],
  );

  const editedEvent = target?.kind === "event" ? events.find((event) => event.id === target.id) : undefined;
  const editedRule = target?.kind === "reminder" ? reminders.find((rule) => rule.id === target.id) : undefined;
  const footnote =
    answer.outOfRangeYear !== null
      ? `${answer.outOfRangeYear} · ${t("SearchStrings.outOfRange", { a: SUPPORTED_YEARS.lower, b: SUPPORTED_YEARS.upper })}`
      : query.trim() !== "" && answer.results.length === 0
        ? t("SearchStrings.noResults")
        : null;

  return (
    <Sheet title={t("SearchStrings.title")} onClose={onClose} className="search-sheet">
      <div className="search-head">
        <input
          type="search"
          autoFocus
          value={query}
          placeholder={t("SearchStrings.placeholder")}
          aria-label={t("SearchStrings.title")}
          onChange={(event) => setQuery(event.target.value)}
        />
        <button type="button" className="link" onClick={onClose}>
          {t("ScheduleStrings.dismiss")}
        </button>
      </div>
      {groups.map(({ group, count, rowAt }, index) => (
        <section key={group}>
          <h2 className="group-title">{t(`SearchStrings.groupName.${group}`)}</h2>
          <WindowedList
            className="search-list"
            count={count}
            rowAt={rowAt}
            keyOf={indexKey}
            renderRow={renderRow}
            firstEstimate={FIRST_ESTIMATE}
            // The first group's rows are the ones in sight: drawn in the keystroke's own drawing.
            startsInView={index === 0}
          />
        </section>
      ))}
      {footnote !== null && <p className="footnote">{footnote}</p>}
      {editedEvent && <EventEditor record={editedEvent} occurrence={null} onClose={() => setTarget(null)} />}
      {editedRule && <ReminderEditor rule={editedRule} lunarTable={lunar} onClose={() => setTarget(null)} onSaved={() => {}} />}
    </Sheet>
  );
}
