import { NO_SHOWN_NAMES, searchNames } from "../../calendar-core/searchIndex";
import { sampleRule } from "../../schedule/testSupport/sampleRecords";
import { newEvent } from "../../schedule/newEvent";
import { searchEvents, searchEventSteps, searchReminders, searchReminderSteps } from "./sharedSearchRecords";
import { pinDefaultLocale } from "../../calendar-core/testSupport/pinDefaultLocale";

pinDefaultLocale("en-US");

describe("what the search sheet reads", () => {
  it("is made without a date format: only a search reads the web view's date order", async () => {
    vi.resetModules();
    const names = searchNames("en", NO_SHOWN_NAMES);
    const { searchSheetContext } = await import("./sharedSearchRecords");
    const Real = Intl.DateTimeFormat;
    let made = 0;
    Intl.DateTimeFormat = class extends Real {
      constructor(...args: ConstructorParameters<typeof Real>) {
        super(...args);
        made++;
      }
    } as typeof Real;
    try {
      const context = searchSheetContext("en", "2026-03-15", null, [], [], names, new Map());
      expect(made).toBe(0);
      expect(context.dayMonthOrder).toBe("monthFirst");
      expect(made).toBe(1);
    } finally {
      Intl.DateTimeFormat = Real;
    }
  });

  it("dates the reminders ahead in steps; an open halfway finishes that run, and its answer is kept", () => {
    const reminders = Array.from({ length: 100 }, (_, i) => sampleRule({ id: `R${i}`, title: `Birthday ${i}` }));
    const ahead = searchReminderSteps(reminders, "2026-03-15", null);
    expect(ahead.next().done).toBe(false);
    const dated = searchReminders(reminders, "2026-03-15", null);
    expect(ahead.next().done).toBe(true);
    expect(dated.map((reminder) => [reminder.id, reminder.folded, reminder.next])).toEqual(
      reminders.map((rule) => [rule.id, `birthday ${rule.id.slice(1)}`, "2026-05-04"]),
    );
    expect(searchReminders(reminders, "2026-03-15", null)).toBe(dated);
  });

  it("folds the event titles ahead in steps; an open halfway finishes that run, and its answer is kept", () => {
    const events = Array.from({ length: 250 }, (_, i) => ({ ...newEvent("2026-03-15"), id: `E${i}`, title: ` Dentist ${i} ` }));
    const ahead = searchEventSteps(events);
    expect(ahead.next().done).toBe(false);
    const folded = searchEvents(events);
    expect(ahead.next().done).toBe(true);
    expect(folded.map((event) => [event.id, event.title, event.folded, event.start])).toEqual(
      events.map((event) => [event.id, `Dentist ${event.id.slice(1)}`, `dentist ${event.id.slice(1)}`, "2026-03-15"]),
    );
    expect(searchEvents(events)).toBe(folded);
  });
});
