/**
 * The search sheet's view of the records: every title folded for matching and
 * each reminder's next date; and the names of the terms and festivals it
 * compares. The sheet is made afresh on every open; the last lists and names
 * outlive it, and the shell makes them ahead (the lists once a change of the
 * records is on screen), so an open with unchanged records prepares nothing.
 */
import type { DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import type { SearchContext } from "../../calendar-core/searchCalendar";
import { searchNames, searchTitle, type SearchEvent, type SearchNames, type SearchReminder } from "../../calendar-core/searchIndex";
import { dayMonthOrderOf, type DayMonthOrder } from "../../calendar-core/writtenDate";
import { reminderOccurrences } from "../../schedule/reminderDates";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import type { UiLanguage } from "../../words/languages";
import { finishingRuns, sameInputs } from "../../shared/idleSlices";
import type { TermDates } from "./useSolarTermDates";

/** The last answer of `make`, kept while its inputs stay the same (by identity). */
function lastOf<A extends readonly unknown[], R>(make: (...inputs: A) => R): (...inputs: A) => R {
  return lastOfSteps(function* (...inputs: A): Generator<void, R, void> {
    return make(...inputs);
  }).now;
}

/**
 * `lastOf` for an answer made in steps (see `finishingRuns`); either way of
 * making it keeps what it made.
 */
function lastOfSteps<A extends readonly unknown[], R>(make: (...inputs: A) => Generator<void, R, void>) {
  let kept: { inputs: A; result: R } | null = null;
  return finishingRuns(function* (...inputs: A): Generator<void, R, void> {
    if (kept && sameInputs(inputs, kept.inputs)) return kept.result;
    const result = yield* make(...inputs);
    kept = { inputs, result };
    return result;
  });
}

/** Events a step of `searchEventSteps` folds: every title at once outlasts an idle slice. */
const FOLDED_PER_STEP = 100;

const keptEvents = lastOfSteps(function* (events: readonly ScheduleEvent[]): Generator<void, readonly SearchEvent[], void> {
  const made: SearchEvent[] = [];
  for (const { id, title, start } of events) {
    made.push({ id, start, ...searchTitle(title) });
    if (made.length % FOLDED_PER_STEP === 0) yield;
  }
  return made;
});

export const searchEvents = keptEvents.now;
/** `searchEvents` in steps, for making it ahead in idle time. */
export const searchEventSteps = keptEvents.steps;

/** Reminders a step of `searchReminderSteps` dates: each works out its next date. */
const DATED_PER_STEP = 32;

const keptReminders = lastOfSteps(function* (
  reminders: readonly ReminderRule[],
  today: DayKey,
  lunar: LunarMonthTable | null,
): Generator<void, readonly SearchReminder[], void> {
  const made: SearchReminder[] = [];
  for (const rule of reminders) {
    made.push({
      id: rule.id,
      ...searchTitle(rule.title),
      // Without the lunar table a lunar rule yields no date (it still matches by title).
      next: reminderOccurrences(rule, today, 1, lunar)[0] ?? null,
    });
    if (made.length % DATED_PER_STEP === 0) yield;
  }
  return made;
});

export const searchReminders = keptReminders.now;
/** `searchReminders` in steps, for making it ahead in idle time. */
export const searchReminderSteps = keptReminders.steps;

/** `searchNames`, kept while the language and the shown names stay the same. */
export const sharedSearchNames = lastOf(searchNames);

let webViewOrder: DayMonthOrder | null = null;

/**
 * The order of the web view's numeric dates (`dayMonthOrderOf`), read once:
 * the locale stays the page's for its life, and building a date format is
 * slow in some engines.
 */
export function webViewDayMonthOrder(): DayMonthOrder {
  return (webViewOrder ??= dayMonthOrderOf());
}

/** What a search in the sheet reads: the lists and names above, the lunar table and the terms' dates. */
export function searchSheetContext(
  language: UiLanguage,
  today: DayKey,
  lunar: LunarMonthTable | null,
  events: readonly SearchEvent[],
  reminders: readonly SearchReminder[],
  names: SearchNames,
  terms: TermDates,
): SearchContext {
  return {
    language,
    today,
    lunar,
    events,
    reminders,
    names,
    termDate: (year, index) => {
      const list = terms.get(year);
      return list && list.length === 24 ? (list[index] ?? null) : null;
    },
    // The date field shows days in the web view's locale, so typed days read in its order.
    // Read by a search only: a sheet opened before it was made ahead opens without making a date format.
    get dayMonthOrder() {
      return webViewDayMonthOrder();
    },
  };
}
