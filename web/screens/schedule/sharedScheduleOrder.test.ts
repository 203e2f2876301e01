import type { DayKey } from "../../calendar-core/dayKey";
import { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../../calendar-core/testSupport/lunarChina2019to2026";
import { ORDERED_PER_STEP, scheduleOrder } from "../../schedule/scheduleList";
import { sampleEvent, sampleRule } from "../../schedule/testSupport/sampleRecords";
import { sharedScheduleOrder, sharedScheduleOrderSteps } from "./sharedScheduleOrder";

const table = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);
const TODAY = "2025-03-01";
const records = () => ({
  events: Array.from({ length: 3 * ORDERED_PER_STEP }, (_, i) =>
    sampleEvent({ id: `E${i}`, start: `2025-03-${String(1 + (i % 28)).padStart(2, "0")}` as DayKey, end: "2025-03-28", recurrence: i % 3 ? "none" : "weekly" }),
  ),
  reminders: Array.from({ length: ORDERED_PER_STEP + 1 }, (_, i) => sampleRule({ id: `R${i}`, gregorianAnchor: `1980-0${1 + (i % 9)}-10` as DayKey })),
});

describe("the Events tab's shared order", () => {
  it("made ahead in steps, is finished by an open that needs it halfway, and then kept", () => {
    const { events, reminders } = records();
    const ahead = sharedScheduleOrderSteps(events, reminders, TODAY, table);
    expect(ahead.next().done).toBe(false);
    const order = sharedScheduleOrder(events, reminders, TODAY, table);
    // The open went on with the run under way: nothing is left of it.
    expect(ahead.next().done).toBe(true);
    expect([...order.rows]).toEqual([...scheduleOrder(events, reminders, TODAY, table).rows]);
    expect(sharedScheduleOrder(events, reminders, TODAY, table)).toBe(order);
    expect(sharedScheduleOrderSteps(events, reminders, TODAY, table).next()).toEqual({ done: true, value: order });
  });

  it("is made afresh for other records than those of the run under way", () => {
    const first = records();
    const ahead = sharedScheduleOrderSteps(first.events, first.reminders, TODAY, table);
    ahead.next();
    const { events, reminders } = records();
    const order = sharedScheduleOrder(events, reminders, TODAY, table);
    expect(order.events).toBe(events);
    expect(ahead.next().done).toBe(false);
  });
});
