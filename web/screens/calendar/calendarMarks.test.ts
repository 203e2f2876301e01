import type { DayKey } from "../../calendar-core/dayKey";
import { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../../calendar-core/testSupport/lunarChina2019to2026";
import type { HolidayDataset } from "../../holidays/holidayDataset";
import { buildHolidayIndex } from "../../holidays/holidayIndex";
import { newEvent } from "../../schedule/newEvent";
import { newReminderRule } from "../../schedule/reminderRule";
import type { ReminderRule } from "../../schedule/reminderRule";
import { daysWithItems } from "./daysWithItems";
import { holidayMarkFor } from "./holidayMarkFor";

const lunar = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);
const event = (start: DayKey, end: DayKey, recurrence: "none" | "weekly" = "none") => ({ ...newEvent(start), end, recurrence });
const sorted = (days: ReadonlySet<DayKey>) => [...days].sort();

describe("days with items", () => {
  it("marks every day an event covers within the range, and each occurrence of a series", () => {
    const days = daysWithItems(
      [event("2025-03-09", "2025-03-11"), event("2025-02-27", "2025-03-02"), event("2025-03-20", "2025-03-20", "weekly")],
      [],
      null,
      "2025-03-01",
      "2025-03-31",
    );
    expect(sorted(days)).toEqual([
      "2025-03-01", "2025-03-02", // began before the range
      "2025-03-09", "2025-03-10", "2025-03-11",
      "2025-03-20", "2025-03-27",
    ]);
  });

  it("marks the next three occurrences of each reminder, disabled ones too, lunar ones only with the table", () => {
    const birthday: ReminderRule = {
      ...newReminderRule(0, 540),
      kind: "birthday",
      usesLunarCalendar: false,
      gregorianAnchor: "1990-03-05",
      isEnabled: false,
    };
    // Lunar 2/2 fell on 2025-03-01; 1/15 was 2025-02-12.
    const lunarBirthday: ReminderRule = { ...newReminderRule(0, 540), kind: "birthday", lunarMonth: 2, lunarDay: 2 };
    const range = ["2025-02-01", "2025-03-31"] as const;
    expect(sorted(daysWithItems([], [birthday, lunarBirthday], null, ...range))).toEqual(["2025-03-05"]);
    expect(sorted(daysWithItems([], [birthday, lunarBirthday], lunar, ...range))).toEqual(["2025-03-01", "2025-03-05"]);
    // Three yearly occurrences reach a range of three years, not a fourth.
    expect(sorted(daysWithItems([], [birthday], null, "2025-01-01", "2028-12-31"))).toEqual([
      "2025-03-05", "2026-03-05", "2027-03-05",
    ]);
  });
});

describe("holiday mark of a day", () => {
  const dataset = {
    schema: 1,
    version: 1,
    generated_at: "",
    coverage: { from: 2026 },
    regions: Object.fromEntries(
      (["CN", "JP", "KR"] as const).map((code, i) => [
        code,
        {
          years: {
            2026: {
              rev: 1,
              source: { title: { en: code }, url: "https://example.gov/", published_on: null, checked_at: "2026-01-01" },
              items: [{ k: i === 0 ? "work" : "off", from: `2026-05-0${i + 1}`, to: "2026-05-03", key: code, name: { en: code } }],
            },
          },
        },
      ]),
    ),
  } as unknown as HolidayDataset;
  const index = buildHolidayIndex(dataset);
  const codeOf = (day: DayKey, primary: string, extras: string[]) => holidayMarkFor(index, day, primary, extras)?.region;

  it.each<[DayKey, string, string[], string | undefined]>([
    ["2026-05-01", "CN", ["JP"], "CN"], // the primary region first
    ["2026-05-02", "CN", ["KR", "JP"], "CN"],
    ["2026-05-02", "TW", ["KR", "JP"], "JP"], // first extra in stored order with a mark
    ["2026-05-03", "TW", ["KR", "JP"], "KR"],
    ["2026-05-01", "TW", ["JP", "KR"], undefined],
    ["2026-05-01", "CN", ["CN"], "CN"],
  ])("%s with primary %s and extras %j: %s", (day, primary, extras, expected) => {
    expect(codeOf(day, primary, extras)).toBe(expected);
  });

  it("skips an extra region equal to the primary one", () => {
    const spy = vi.spyOn(index, "mark");
    holidayMarkFor(index, "2026-06-01", "JP", ["JP", "KR"]);
    expect(spy.mock.calls.map(([, code]) => code)).toEqual(["JP", "KR"]);
  });
});
