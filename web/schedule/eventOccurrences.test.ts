import type { DayKey } from "../calendar-core/dayKey";
import { eventsInRange, upcomingEventOccurrences, UPCOMING_WINDOW_DAYS } from "./eventsInRange";
import { expandOccurrences } from "./expandOccurrences";
import type { ScheduleEvent } from "./scheduleEvent";

function event(fields: Partial<ScheduleEvent> & Pick<ScheduleEvent, "start">): ScheduleEvent {
  return {
    id: fields.title ?? "E",
    source: "local",
    title: "",
    end: fields.start,
    recurrence: "none",
    excludedDates: [],
    repeatUntil: null,
    category: "personal",
    alarmOffsetMinutes: null,
    ...fields,
  };
}

/** n consecutive days from `first`, as keys. */
function run(first: DayKey, n: number): DayKey[] {
  const [y, m, d] = first.split("-").map(Number) as [number, number, number];
  return Array.from({ length: n }, (_, i) => new Date(Date.UTC(y, m - 1, d + i)).toISOString().slice(0, 10) as DayKey);
}

describe("expandOccurrences", () => {
  it.each<[string, Partial<ScheduleEvent> & Pick<ScheduleEvent, "start">, DayKey, number, number, DayKey[]]>([
    ["daily from before its start", { start: "2025-01-10", recurrence: "daily" }, "2025-01-01", 30, 100, run("2025-01-10", 22)],
    ["daily jumps to a window long after its start", { start: "1990-03-01", recurrence: "daily" }, "2025-01-01", 2, 100, run("2025-01-01", 3)],
    ["weekly begins at the first step on or after `from`", { start: "2025-01-01", recurrence: "weekly" }, "2025-01-20", 14, 100, ["2025-01-22", "2025-01-29"]],
    [
      "monthly on the 31st only in 31-day months",
      { start: "2025-01-31", recurrence: "monthly" }, "2025-01-01", 364, 100,
      ["2025-01-31", "2025-03-31", "2025-05-31", "2025-07-31", "2025-08-31", "2025-10-31", "2025-12-31"],
    ],
    ["monthly from a later window", { start: "2024-11-15", recurrence: "monthly" }, "2025-02-20", 40, 100, ["2025-03-15"]],
    ["yearly on 29 February only in leap years", { start: "2024-02-29", recurrence: "yearly" }, "2025-01-01", 1460, 100, ["2028-02-29"]],
    ["yearly across a year end", { start: "2020-01-02", recurrence: "yearly" }, "2025-12-30", 5, 100, ["2026-01-02"]],
    ["an excluded day is missing", { start: "2025-01-01", recurrence: "daily", excludedDates: ["2025-01-02"] }, "2025-01-01", 3, 100, ["2025-01-01", "2025-01-03", "2025-01-04"]],
    ["with max 1 the occurrence after an excluded one", { start: "2025-01-01", recurrence: "weekly", excludedDates: ["2025-01-08"] }, "2025-01-02", 60, 1, ["2025-01-15"]],
    ["repeatUntil on an occurrence keeps it and ends there", { start: "2025-01-01", recurrence: "weekly", repeatUntil: "2025-01-15" }, "2025-01-01", 60, 100, ["2025-01-01", "2025-01-08", "2025-01-15"]],
    ["an ended series gives nothing", { start: "2024-01-01", recurrence: "daily", repeatUntil: "2024-06-30" }, "2025-01-01", 30, 100, []],
    ["custom acts as none", { start: "2025-01-05", recurrence: "custom" }, "2025-01-01", 60, 100, ["2025-01-05"]],
    ["a one-off outside the window gives nothing", { start: "2025-03-05" }, "2025-01-01", 30, 100, []],
  ])("%s", (_, fields, from, days, max, expected) => {
    expect(expandOccurrences(event(fields), from, days, max)).toEqual(expected);
  });
});

describe("eventsInRange", () => {
  const weeklySpan = event({ title: "W", start: "2025-01-01", end: "2025-01-03", recurrence: "weekly" });

  it.each<[string, ScheduleEvent[], DayKey, DayKey, [string, DayKey, DayKey][]]>([
    ["a weekly three-day series on its third day, as the copy that began two days earlier", [weeklySpan], "2025-01-10", "2025-01-10", [["W", "2025-01-08", "2025-01-10"]]],
    ["a one-day range between two occurrences", [weeklySpan], "2025-01-11", "2025-01-11", []],
    [
      "each occurrence touching a week, including one begun before it",
      [weeklySpan], "2025-01-09", "2025-01-15",
      [["W", "2025-01-08", "2025-01-10"], ["W", "2025-01-15", "2025-01-17"]],
    ],
    [
      "one-offs at the range edges: ending on `first` and starting on `last` are in, outside are out",
      [
        event({ title: "ends-first", start: "2025-01-08", end: "2025-01-10" }),
        event({ title: "ends-before", start: "2025-01-08", end: "2025-01-09" }),
        event({ title: "starts-last", start: "2025-01-20" }),
        event({ title: "starts-after", start: "2025-01-21" }),
      ],
      "2025-01-10", "2025-01-20",
      [["ends-first", "2025-01-08", "2025-01-10"], ["starts-last", "2025-01-20", "2025-01-20"]],
    ],
    ["custom and non-local events stay one-offs", [
      event({ title: "C", start: "2025-01-01", recurrence: "custom" }),
      event({ title: "X", start: "2025-01-01", recurrence: "daily", source: "subscribed" }),
    ], "2025-01-02", "2025-01-05", []],
    ["nothing when `first` is after `last`", [weeklySpan], "2025-01-10", "2025-01-09", []],
  ])("%s", (_, events, first, last, expected) => {
    expect(eventsInRange(events, first, last).map((e) => [e.title, e.start, e.end])).toEqual(expected);
  });

  it("keeps the series' id and other fields on each copy", () => {
    const [copy] = eventsInRange([weeklySpan], "2025-01-15", "2025-01-15");
    expect(copy).toEqual({ ...weeklySpan, start: "2025-01-15", end: "2025-01-17" });
  });
});

describe("upcomingEventOccurrences", () => {
  const today = "2025-06-10";

  it.each<[string, ScheduleEvent, [DayKey, DayKey][]]>([
    ["a one-off of last year stays", event({ start: "2024-03-01" }), [["2024-03-01", "2024-03-01"]]],
    ["a series that ended before today is absent", event({ start: "2024-01-01", recurrence: "weekly", repeatUntil: "2025-06-01" }), []],
    [
      "a weekly series within the window, including the occurrence still running today",
      event({ start: "2025-05-01", end: "2025-05-07", recurrence: "weekly" }),
      [["2025-06-05", "2025-06-11"], ["2025-06-12", "2025-06-18"], ["2025-06-19", "2025-06-25"], ["2025-06-26", "2025-07-02"], ["2025-07-03", "2025-07-09"], ["2025-07-10", "2025-07-16"]],
    ],
    ["beyond the window, the single next occurrence", event({ start: "2024-02-29", recurrence: "yearly" }), [["2028-02-29", "2028-02-29"]]],
    ["a series first occurring in 2099 is found", event({ start: "2099-12-31", recurrence: "monthly" }), [["2099-12-31", "2099-12-31"]]],
    ["a 29 February series whose last leap day is excluded is absent (2100 has none)", event({ start: "2096-02-29", recurrence: "yearly", excludedDates: ["2096-02-29"] }), []],
  ])("%s", (_, e, expected) => {
    expect(upcomingEventOccurrences([e], today).map((c) => [c.start, c.end])).toEqual(expected);
  });

  it("shows a daily series for the window's days only", () => {
    const days = upcomingEventOccurrences([event({ start: "2025-01-01", recurrence: "daily" })], today);
    expect(days.map((c) => c.start)).toEqual(run(today, UPCOMING_WINDOW_DAYS + 1));
  });
});
