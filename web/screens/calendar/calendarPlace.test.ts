import type { DayKey } from "../../calendar-core/dayKey";
import { applyFocus, canMoveWeek, initialPlace, moveMonth, moveWeek, moveYear, select, type Place } from "./calendarPlace";

const MARCH_1: Place = { view: "week", selected: { year: 2025, month: 3, day: 1 }, shown: { year: 2025, month: 3 } };
const focus = (date: string, counter = 1) => ({ date: date as DayKey, counter });

describe("focus requests", () => {
  it.each<[string, Place["selected"]]>([
    ["2025-04-04", { year: 2025, month: 4, day: 4 }],
    ["2025-02-31", MARCH_1.selected], // no such day: refused
    ["2101-01-01", MARCH_1.selected], // outside the supported years
    ["1900-12-31", MARCH_1.selected],
    ["0000-00-00", MARCH_1.selected],
  ])("%s selects %j and shows its month, in the month view in any case", (date, selected) => {
    const place = applyFocus(MARCH_1, focus(date));
    expect(place.view).toBe("month");
    expect(place.selected).toEqual(selected);
    expect(place.shown).toEqual({ year: selected.year, month: selected.month });
  });

  it("starts on today, or on the request's day", () => {
    const today = { year: 2025, month: 3, day: 1 };
    expect(initialPlace(null, today)).toEqual({ ...MARCH_1, view: "month" });
    expect(initialPlace(focus("2026-02-14"), today).selected).toEqual({ year: 2026, month: 2, day: 14 });
  });
});

describe("moves", () => {
  it("selecting a day of another month shows that month and keeps the view", () => {
    expect(select(MARCH_1, { year: 2025, month: 4, day: 2 })).toEqual({
      view: "week", selected: { year: 2025, month: 4, day: 2 }, shown: { year: 2025, month: 4 },
    });
  });

  it("selecting a day of the shown month keeps the shown month itself, so the grid is not drawn again", () => {
    const place = select(MARCH_1, { year: 2025, month: 3, day: 20 });
    expect(place.selected).toEqual({ year: 2025, month: 3, day: 20 });
    expect(place.shown).toBe(MARCH_1.shown);
  });

  it.each<[Place["shown"], number, Place["shown"]]>([
    [{ year: 2025, month: 12 }, 1, { year: 2026, month: 1 }],
    [{ year: 1901, month: 1 }, -1, { year: 1901, month: 1 }],
    [{ year: 2100, month: 12 }, 1, { year: 2100, month: 12 }],
  ])("month arrow from %j by %i shows %j, the selection kept", (shown, count, expected) => {
    const moved = moveMonth({ ...MARCH_1, shown }, count);
    expect(moved.shown).toEqual(expected);
    expect(moved.selected).toBe(MARCH_1.selected);
  });

  it.each<[number, number, number]>([
    [2025, 1, 2026],
    [1901, -1, 1901],
    [2100, 1, 2100],
  ])("year arrow from %i by %i shows %i with the same month", (year, count, expected) => {
    expect(moveYear({ ...MARCH_1, shown: { year, month: 7 } }, count).shown).toEqual({ year: expected, month: 7 });
  });
});

describe("week arrows", () => {
  const at = (year: number, month: number, day: number): Place => ({ ...MARCH_1, selected: { year, month, day }, shown: { year, month } });

  it.each<[string, Place, -1 | 1, Place["selected"]]>([
    ["move the selection a week, across a year", at(2025, 12, 31), 1, { year: 2026, month: 1, day: 7 }],
    ["land on the first supported day from the week after it", at(1901, 1, 7), -1, { year: 1901, month: 1, day: 1 }],
    ["land on the last supported day from the week before it", at(2100, 12, 25), 1, { year: 2100, month: 12, day: 31 }],
    ["stop in the first week", at(1901, 1, 5), -1, { year: 1901, month: 1, day: 5 }],
    ["stop in the last week", at(2100, 12, 27), 1, { year: 2100, month: 12, day: 27 }],
  ])("%s", (_, place, count, selected) => {
    const moved = moveWeek(place, count, 0);
    expect(moved.selected).toEqual(selected);
    expect(moved.shown).toEqual({ year: selected.year, month: selected.month });
  });

  it.each<[Place, 0 | 1, boolean, boolean]>([
    // 1901-01-01 is a Tuesday: its Sunday week begins in 1900, its Monday week on 31 December 1900.
    [at(1901, 1, 1), 0, false, true],
    [at(1901, 1, 6), 0, true, true],
    [at(1901, 1, 6), 1, false, true],
    // 2100-12-31 is a Friday.
    [at(2100, 12, 26), 0, true, false],
    [at(2100, 12, 25), 0, true, true],
  ])("from %j with weeks starting on %i: back %s, on %s", (place, firstWeekday, back, on) => {
    expect([canMoveWeek(place, -1, firstWeekday), canMoveWeek(place, 1, firstWeekday)]).toEqual([back, on]);
  });
});
