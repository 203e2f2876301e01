/**
 * The search sheet's view of the records: every title folded for matching and
 * each reminder's next date. The sheet is made afresh on every open; the last
 * lists outlive it, and the shell makes them once a change of the records is
 * on screen, so an open with unchanged records prepares nothing.
 */
import type { DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { searchTitle, type SearchEvent, type SearchReminder } from "../../calendar-core/searchIndex";
import { reminderOccurrences } from "../../schedule/reminderDates";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";

/** The last answer of `make`, kept while its inputs stay the same (by identity). */
function lastOf<A extends readonly unknown[], R>(make: (...inputs: A) => R): (...inputs: A) => R {
  let kept: { inputs: A; result: R } | null = null;
  return (...inputs) => {
    if (kept && inputs.every((input, i) => input === kept!.inputs[i])) return kept.result;
    const result = make(...inputs);
    kept = { inputs, result };
    return result;
  };
}

export const searchEvents = lastOf((events: readonly ScheduleEvent[]): readonly SearchEvent[] =>
  events.map(({ id, title, start }) => ({ id, start, ...searchTitle(title) })),
);

export const searchReminders = lastOf(
  (reminders: readonly ReminderRule[], today: DayKey, lunar: LunarMonthTable | null): readonly SearchReminder[] =>
    reminders.map((rule) => ({
      id: rule.id,
      ...searchTitle(rule.title),
      // Without the lunar table a lunar rule yields no date (it still matches by title).
      next: reminderOccurrences(rule, today, 1, lunar)[0] ?? null,
    })),
);
