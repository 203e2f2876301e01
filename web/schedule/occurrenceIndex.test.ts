import { addDays, type DayKey } from "../calendar-core/dayKey";
import { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../calendar-core/testSupport/lunarChina2019to2026";
import { eventsInRange } from "./eventsInRange";
import { REMINDER_OCCURRENCES, buildOccurrenceIndex, occurrenceIndexFor } from "./occurrenceIndex";
import { reminderOccurrences } from "./reminderDates";
import type { ReminderRule } from "./reminderRule";
import type { ScheduleEvent } from "./scheduleEvent";
import { sampleEvent, sampleRule } from "./testSupport/sampleRecords";

const table = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);

/** Records of every kind around the table's years: one-offs short and long, every repeat rule, every reminder kind and fallback. */
function records(): { events: ScheduleEvent[]; reminders: ReminderRule[] } {
  let state = 5;
  const next = (n: number) => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return Math.floor((state / 2_147_483_648) * n);
  };
  const recurrences = ["none", "daily", "weekly", "monthly", "yearly", "custom"] as const;
  const events = Array.from({ length: 240 }, (_, i) => {
    const start = addDays(next(2900), "2018-06-01");
    const recurrence = recurrences[i % recurrences.length]!;
    return sampleEvent({
      id: `E${i}`,
      start,
      // Spans of a few days, some long ones, and some ending before they start (one day each).
      end: addDays(i % 17 === 0 ? 90 : i % 13 === 0 ? -2 : next(4), start),
      recurrence,
      source: i % 23 === 0 ? "google" : "local",
      excludedDates: [addDays(7 * next(6), start)],
      repeatUntil: i % 3 === 0 ? addDays(next(700), start) : null,
    });
  });
  const kinds = ["birthday", "anniversary", "lunarRecurring", "countdown"] as const;
  const reminders = Array.from({ length: 160 }, (_, i) =>
    sampleRule({
      id: `R${i}`,
      kind: kinds[i % kinds.length]!,
      usesLunarCalendar: i % 2 === 0,
      lunarMonth: 1 + next(12),
      lunarDay: 1 + next(30),
      isLeapMonth: i % 5 === 0,
      leapFallback: i % 10 === 0 ? "skipYear" : "sameDayInNormalMonth",
      shortMonthFallback: i % 7 === 0 ? "skipYear" : "lastDayOfMonth",
      gregorianAnchor: i % 31 === 0 ? null : addDays(next(40_000), "1950-01-01"),
    }),
  );
  return { events, reminders };
}

describe("the occurrence index", () => {
  const { events, reminders } = records();

  it.each([
    ["with the lunar table", table],
    ["without it", null],
  ])("answers as the occurrence functions do for every month grid, week and day of 2019–2026, %s", (_, lunar) => {
    const index = buildOccurrenceIndex(events, reminders, lunar);
    const ranges: [DayKey, DayKey][] = [];
    for (let first: DayKey = "2018-12-26"; first < "2027-01-01"; first = addDays(17, first)) {
      ranges.push([first, addDays(41, first)], [first, addDays(6, first)], [addDays(3, first), addDays(3, first)]);
    }
    // Ranges of more than a lunar year, each lunar month of a year touched at least once.
    for (let first: DayKey = "2019-01-20"; first < "2025-01-01"; first = addDays(97, first)) ranges.push([first, addDays(400, first)]);
    const mismatches: string[] = [];
    for (const [first, last] of ranges) {
      const hits = reminders.map((rule) => reminderOccurrences(rule, first, REMINDER_OCCURRENCES, lunar).filter((day) => day <= last));
      const days = new Set(hits.flat());
      const expectedEvents = eventsInRange(events, first, last);
      for (const event of expectedEvents) {
        for (let day = event.start > first ? event.start : first; day <= (event.end > event.start ? event.end : event.start) && day <= last; day = addDays(1, day)) days.add(day);
      }
      if (JSON.stringify(index.eventsIn(first, last)) !== JSON.stringify(expectedEvents)) mismatches.push(`events ${first}`);
      if (JSON.stringify([...index.daysWithItems(first, last)].sort()) !== JSON.stringify([...days].sort())) mismatches.push(`days ${first}`);
      if (first === last) {
        const onDay = reminders.filter((rule) => reminderOccurrences(rule, first, 1, lunar)[0] === first);
        if (JSON.stringify(index.remindersIn(first, last)) !== JSON.stringify(onDay)) mismatches.push(`reminders ${first}`);
      }
    }
    expect(mismatches).toEqual([]);
    expect(ranges.length).toBeGreaterThan(500);
  }, 30_000);

  it("is shared while the records and the table stay, and built anew when one changes", () => {
    const index = occurrenceIndexFor(events, reminders, table);
    expect(occurrenceIndexFor(events, reminders, table)).toBe(index);
    expect(index.daysWithItems("2025-03-01", "2025-03-31")).toBe(index.daysWithItems("2025-03-01", "2025-03-31"));
    const changed = [...events.slice(1)];
    const rebuilt = occurrenceIndexFor(changed, reminders, table);
    expect(rebuilt).not.toBe(index);
    expect(rebuilt.eventsIn("2025-01-01", "2025-12-31")).toEqual(eventsInRange(changed, "2025-01-01", "2025-12-31"));
  });

  it("keeps the events' half when only the table or the reminders change, and answers for the new ones", () => {
    const own = [...events];
    const withoutTable = occurrenceIndexFor(own, reminders, null);
    const march = withoutTable.eventsIn("2025-03-01", "2025-03-31");
    const withTable = occurrenceIndexFor(own, reminders, table);
    expect(withTable).not.toBe(withoutTable);
    // The same answer object: the events were not indexed again.
    expect(withTable.eventsIn("2025-03-01", "2025-03-31")).toBe(march);
    const fewer = reminders.slice(1);
    const changedReminders = occurrenceIndexFor(own, fewer, table);
    expect(changedReminders.eventsIn("2025-03-01", "2025-03-31")).toBe(march);
    const fresh = buildOccurrenceIndex(own, fewer, table);
    for (const [first, last] of [["2025-03-01", "2025-03-31"], ["2025-01-20", "2025-02-28"]] as const) {
      expect(changedReminders.remindersIn(first, last)).toEqual(fresh.remindersIn(first, last));
      expect([...changedReminders.daysWithItems(first, last)].sort()).toEqual([...fresh.daysWithItems(first, last)].sort());
    }
  });
});
