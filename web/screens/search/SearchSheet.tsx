/**
 * The search sheet over the calendar: one line searched on every keystroke
 * across dates, solar terms, festivals, events and reminders. A date result
 * selects its day; an event or reminder opens its editor over the sheet.
 */
import { useCallback, useMemo, useState } from "react";
import { openDataPack } from "../../calendar-core/dataPackRuntime";
import { parseDayKey, SUPPORTED_YEARS, todayString, type DayKey } from "../../calendar-core/dayKey";
import { parseSearchQuery } from "../../calendar-core/searchQuery";
import { SEARCH_GROUPS, searchCalendar, type SearchGroup, type SearchResult } from "../../calendar-core/searchCalendar";
import { useLunarLookup } from "../../calendar-core/useLunarLookup";
import { EventEditor } from "../schedule/EventEditor";
import { ReminderEditor } from "../schedule/ReminderEditor";
import { eventStore, reminderStore } from "../../schedule/stores";
import type { CatalogKey } from "../../words/catalog";
import { useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { WindowedList } from "../longList/WindowedList";
import { Sheet } from "../sheet/Sheet";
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
  // lower-cased; and the names of the terms and festivals.
  const reminderDates = searchReminders(reminders, today, lunar);
  const eventFields = searchEvents(events);
  const names = sharedSearchNames(language, shown);

  const context = useMemo(
    () => searchSheetContext(language, today, lunar, eventFields, reminderDates, names, terms),
    [language, today, lunar, eventFields, reminderDates, names, terms],
  );
  const answer = useMemo(() => searchCalendar(query, context), [query, context]);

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
  // One pass over the results, however many groups there are.
  const groups = useMemo(() => {
    const rowsOf = new Map<SearchGroup, SearchResult[]>(SEARCH_GROUPS.map((group) => [group, []]));
    for (const result of answer.results) rowsOf.get(result.group)!.push(result);
    return SEARCH_GROUPS.map((group) => {
      const rows = rowsOf.get(group)!;
      return { group, rows, rowAt: (index: number) => rows[index]! };
    }).filter(({ rows }) => rows.length > 0);
  }, [answer]);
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
      {groups.map(({ group, rows, rowAt }) => (
        <section key={group}>
          <h2 className="group-title">{t(`SearchStrings.groupName.${group}`)}</h2>
          <WindowedList
            className="search-list"
            count={rows.length}
            rowAt={rowAt}
            keyOf={indexKey}
            renderRow={renderRow}
            firstEstimate={FIRST_ESTIMATE}
          />
        </section>
      ))}
      {footnote !== null && <p className="footnote">{footnote}</p>}
      {editedEvent && <EventEditor record={editedEvent} occurrence={null} onClose={() => setTarget(null)} />}
      {editedRule && <ReminderEditor rule={editedRule} lunarTable={lunar} onClose={() => setTarget(null)} onSaved={() => {}} />}
    </Sheet>
  );
}
