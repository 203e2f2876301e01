/**
 * The events and reminders of short ranges of days (a month grid, a week, a
 * day), for the calendar's dots and the day page. One index serves one set of
 * records and one lunar table: it reads each series once, groups Gregorian
 * reminders by month and resolves lunar ones a lunar month at a time, so a
 * range costs what falls in it (each series, and a comparison of day keys for
 * each one-off event), not a reading of every record; and it keeps each
 * range's answer, so a month or day seen before costs a lookup.
 * Its events' half (with the days each range's events cover) depends on the
 * events alone: the table arriving after the first drawing, or a change of the
 * reminders, indexes and places only the reminders again.
 * Its answers are those of `eventsInRange` and `reminderOccurrences` from the
 * range's first day.
 */
import { SUPPORTED_LUNAR_YEARS, SUPPORTED_YEARS, dayKeyFromNumber, dayNumber, parseDayKey, type DayKey } from "../calendar-core/dayKey";
import type { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import { resolveLunarAnniversary } from "../calendar-core/lunarAnniversary";
import { isRepeatingLocalEvent, shiftEventToOccurrence } from "./expandOccurrences";
import { yearlyTarget } from "./gregorianReminderDates";
import type { ReminderRule } from "./reminderRule";
import type { ScheduleEvent } from "./scheduleEvent";
import { lastDayOf, seriesOf, seriesTouching, type Series } from "./seriesDays";

export interface OccurrenceIndex {
  /** `eventsInRange(events, first, last)`. */
  eventsIn(first: DayKey, last: DayKey): readonly ScheduleEvent[];
  /**
   * The reminders, in store order, with one of their next occurrences from
   * `first` (see REMINDER_OCCURRENCES) on a day up to `last`, enabled or not.
   */
  remindersIn(first: DayKey, last: DayKey): readonly ReminderRule[];
  /**
   * Every day from `first` to `last` that an event occurrence covers (each day
   * of a span) or that one of a reminder's next occurrences falls on.
   */
  daysWithItems(first: DayKey, last: DayKey): ReadonlySet<DayKey>;
}

/** How many coming occurrences of each reminder, from a range's first day, a range holds. */
export const REMINDER_OCCURRENCES = 3;
/** Ranges whose answers are kept; a few months back and forth and their days. */
const KEPT_RANGES = 64;

interface ReminderHit {
  readonly position: number;
  readonly day: DayKey;
}

/** The least index of `sorted` whose value is at least `value`. */
function lowerBound<T>(sorted: readonly T[], value: number, of: (item: T) => number): number {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (of(sorted[middle]!) < value) low = middle + 1;
    else high = middle;
  }
  return low;
}

/** A bounded map of answers by range, the oldest dropped first. */
function keptAnswers<T>(compute: (first: DayKey, last: DayKey) => T): (first: DayKey, last: DayKey) => T {
  const kept = new Map<string, T>();
  return (first, last) => {
    const key = `${first}/${last}`;
    let answer = kept.get(key);
    if (answer === undefined) {
      answer = compute(first, last);
      if (kept.size >= KEPT_RANGES) kept.delete(kept.keys().next().value!);
      kept.set(key, answer);
    }
    return answer;
  };
}

/** The events' half of an index: it does not depend on the reminders or the lunar table. */
interface EventIndex {
  readonly eventsIn: OccurrenceIndex["eventsIn"];
  /** The days from `first` to `last` that an event occurrence covers (each day of a span). */
  readonly eventDays: (first: DayKey, last: DayKey) => readonly DayKey[];
}

/** A series and its place in the store's list. */
interface PlacedSeries {
  readonly position: number;
  readonly series: Series;
}

function buildEventIndex(events: readonly ScheduleEvent[]): EventIndex {
  // One-offs stay as the store holds them, found for a range by comparing day
  // keys as text ("YYYY-MM-DD" sorts as the days do), and read as day numbers
  // only where they fall in it: a start indexes thousands of records once, for
  // a first screen that shows only a few of them, and a later range walks the
  // list again in a fraction of a millisecond. Series are read once here.
  const oneOffs: number[] = [];
  const series: PlacedSeries[] = [];
  // A plain loop: a start indexes thousands of records once, before its code is compiled.
  for (let position = 0; position < events.length; position++) {
    const event = events[position]!;
    if (isRepeatingLocalEvent(event)) series.push({ position, series: seriesOf(event) });
    else oneOffs.push(position);
  }

  /** Each one-off touching the range, and each occurrence (its first day) of a series that does. */
  const visitEvents = (
    first: DayKey,
    last: DayKey,
    visit: (position: number, start: number, lastDay: number, occurrence: boolean) => void,
  ) => {
    for (let i = 0; i < oneOffs.length; i++) {
      const position = oneOffs[i]!;
      const event = events[position]!;
      const lastOfEvent = lastDayOf(event);
      if (event.start <= last && lastOfEvent >= first) visit(position, dayNumber(event.start), dayNumber(lastOfEvent), false);
    }
    const firstNumber = dayNumber(first);
    const lastNumber = dayNumber(last);
    for (const { position, series: one } of series) {
      if (one.start > lastNumber) continue;
      for (const day of seriesTouching(one, firstNumber, lastNumber)) visit(position, day, day + one.span, true);
    }
  };

  const eventsIn = keptAnswers((first: DayKey, last: DayKey): readonly ScheduleEvent[] => {
    if (first > last) return [];
    const found: { position: number; event: ScheduleEvent }[] = [];
    visitEvents(first, last, (position, start, lastDay, occurrence) => {
      const event = events[position]!;
      const copy = occurrence ? shiftEventToOccurrence(event, dayKeyFromNumber(start), dayKeyFromNumber(lastDay)) : event;
      found.push({ position, event: copy });
    });
    // Store order, a series' occurrences ascending (the sort is stable).
    return found.sort((a, b) => a.position - b.position).map((hit) => hit.event);
  });

  // Kept here rather than with the reminders: the table's arrival leaves the events' days as they were.
  const eventDays = keptAnswers((first: DayKey, last: DayKey): readonly DayKey[] => {
    if (first > last) return [];
    const firstNumber = dayNumber(first);
    const lastNumber = dayNumber(last);
    // One flag per day of the range: a day many events cover is marked once.
    const marked = new Uint8Array(lastNumber - firstNumber + 1);
    visitEvents(first, last, (_position, start, lastDay) => {
      for (let day = Math.max(start, firstNumber); day <= Math.min(lastDay, lastNumber); day++) marked[day - firstNumber] = 1;
    });
    const days: DayKey[] = [];
    marked.forEach((flag, i) => flag && days.push(dayKeyFromNumber(firstNumber + i)));
    return days;
  });

  return { eventsIn, eventDays };
}

export function buildOccurrenceIndex(
  events: readonly ScheduleEvent[],
  reminders: readonly ReminderRule[],
  lunar: LunarMonthTable | null,
): OccurrenceIndex {
  return indexWith(buildEventIndex(events), reminders, lunar);
}

/** The index of the events of `eventIndex` with the reminders and the table. */
function indexWith(eventIndex: EventIndex, reminders: readonly ReminderRule[], lunar: LunarMonthTable | null): OccurrenceIndex {
  const { eventsIn } = eventIndex;

  // Reminders: Gregorian yearly ones by their month, countdowns by day, lunar ones by their month's
  // number (a rule's target lies in the month of that number, or its leap month, of each lunar year,
  // so a range resolves only the rules of the months it touches).
  const gregorianByMonth = new Map<number, number[]>();
  const countdowns: { position: number; day: DayKey }[] = [];
  const lunarByMonth = new Map<number, number[]>();
  const addTo = (groups: Map<number, number[]>, key: number, position: number) => {
    const group = groups.get(key);
    if (group) group.push(position);
    else groups.set(key, [position]);
  };
  // A plain loop: a start groups thousands of reminders once, before its code is compiled.
  for (let position = 0; position < reminders.length; position++) {
    const rule = reminders[position]!;
    if (rule.kind === "countdown") {
      if (rule.gregorianAnchor !== null) countdowns.push({ position, day: rule.gregorianAnchor });
    } else if (rule.usesLunarCalendar) {
      // A rule without a real month resolves to no day in any year.
      if (Number.isInteger(rule.lunarMonth) && rule.lunarMonth! >= 1 && rule.lunarMonth! <= 12) {
        addTo(lunarByMonth, rule.lunarMonth!, position);
      }
    } else if (rule.gregorianAnchor !== null) {
      addTo(gregorianByMonth, parseDayKey(rule.gregorianAnchor)[1], position);
    }
  }
  countdowns.sort((a, b) => (a.day < b.day ? -1 : a.day > b.day ? 1 : 0));

  // The targets in one lunar year of the rules of one month number; resolved when first asked for.
  const lunarTargets = new Map<string, ReminderHit[]>();
  const lunarMonthTargets = (table: LunarMonthTable, year: number, month: number): readonly ReminderHit[] => {
    const key = `${year}-${month}`;
    let hits = lunarTargets.get(key);
    if (!hits) {
      hits = [];
      for (const position of lunarByMonth.get(month) ?? []) {
        const day = resolveLunarAnniversary(reminders[position]!, year, table).date;
        if (day !== null) hits.push({ position, day });
      }
      lunarTargets.set(key, hits);
    }
    return hits;
  };

  const reminderHits = keptAnswers((first: DayKey, last: DayKey): readonly ReminderHit[] => {
    if (first > last) return [];
    const hits: ReminderHit[] = [];
    const [firstYear, firstMonth] = parseDayKey(first);
    const [lastYear, lastMonth] = parseDayKey(last);
    for (let year = firstYear; year <= Math.min(lastYear, SUPPORTED_YEARS.upper); year++) {
      const fromMonth = year === firstYear ? firstMonth : 1;
      const toMonth = year === lastYear ? lastMonth : 12;
      for (let month = fromMonth; month <= toMonth; month++) {
        for (const position of gregorianByMonth.get(month) ?? []) {
          const day = yearlyTarget(reminders[position]!.gregorianAnchor!, year);
          if (day >= first && day <= last) hits.push({ position, day });
        }
      }
    }
    const byDay = (hit: { day: DayKey }) => dayNumber(hit.day);
    for (let i = lowerBound(countdowns, dayNumber(first), byDay); i < countdowns.length && countdowns[i]!.day <= last; i++) {
      hits.push(countdowns[i]!);
    }
    if (lunar && lunarByMonth.size > 0 && lunar.lunarYearContaining(first) !== null) {
      // The months the range touches, in order, each number of a year once (a leap month follows its namesake).
      const { months } = lunar;
      const firstNumber = dayNumber(first);
      const lastNumber = dayNumber(last);
      const seen = new Set<string>();
      for (let i = lowerBound(months, firstNumber, (m) => m.start + m.length - 1); i < months.length; i++) {
        const { year, month, start } = months[i]!;
        if (start > lastNumber) break;
        if (year > SUPPORTED_LUNAR_YEARS.upper || seen.has(`${year}-${month}`)) continue;
        seen.add(`${year}-${month}`);
        for (const hit of lunarMonthTargets(lunar, year, month)) {
          if (hit.day >= first && hit.day <= last) hits.push(hit);
        }
      }
    }
    // Each rule's hits came in ascending days: its first few count.
    const counts = new Map<number, number>();
    return hits
      .sort((a, b) => a.position - b.position)
      .filter(({ position }) => {
        const count = (counts.get(position) ?? 0) + 1;
        counts.set(position, count);
        return count <= REMINDER_OCCURRENCES;
      });
  });

  const remindersIn = keptAnswers((first: DayKey, last: DayKey): readonly ReminderRule[] => {
    const rules: ReminderRule[] = [];
    let previous = -1;
    for (const { position } of reminderHits(first, last)) {
      if (position !== previous) rules.push(reminders[position]!);
      previous = position;
    }
    return rules;
  });

  const daysWithItems = keptAnswers((first: DayKey, last: DayKey): ReadonlySet<DayKey> => {
    const days = new Set<DayKey>(eventIndex.eventDays(first, last));
    for (const { day } of reminderHits(first, last)) days.add(day);
    return days;
  });

  return { eventsIn, remindersIn, daysWithItems };
}

interface SharedIndex {
  readonly events: readonly ScheduleEvent[];
  readonly reminders: readonly ReminderRule[];
  readonly lunar: LunarMonthTable | null;
  readonly eventIndex: EventIndex;
  readonly index: OccurrenceIndex;
}

/**
 * The last index built with a lunar table and the last without: a screen
 * draws first without the table and again once it has loaded, and each
 * visit of the calendar does so anew.
 */
const shared = new Map<boolean, SharedIndex>();

/**
 * The index of the current records and table, shared by every screen that
 * asks with the same ones; records change as whole new lists, so a changed
 * store (or table) builds a new index on its first use.
 */
export function occurrenceIndexFor(
  events: readonly ScheduleEvent[],
  reminders: readonly ReminderRule[],
  lunar: LunarMonthTable | null,
): OccurrenceIndex {
  const found = shared.get(lunar !== null);
  if (found && found.events === events && found.reminders === reminders && found.lunar === lunar) return found.index;
  // The table arriving, or a change of the reminders alone, leaves the events' half as it was.
  const other = shared.get(lunar === null);
  const eventIndex =
    found?.events === events ? found.eventIndex : other?.events === events ? other.eventIndex : buildEventIndex(events);
  const index = indexWith(eventIndex, reminders, lunar);
  shared.set(lunar !== null, { events, reminders, lunar, eventIndex, index });
  return index;
}
