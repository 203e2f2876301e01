import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import { applySyncServerItems, buildSyncPushItems, sameFieldValues } from "./syncMerge";
import { emptySyncShadow, eventToSyncFields, reminderToSyncFields, type LocalSyncItem, type SyncShadow } from "./syncRecords";

const event: ScheduleEvent = {
  id: "E1", source: "local", title: "Tea", start: "2025-03-01", end: "2025-03-01", recurrence: "weekly",
  excludedDates: ["2025-03-15", "2025-03-08"], repeatUntil: null, category: "work", alarmOffsetMinutes: null,
};

describe("encoding records as flat fields", () => {
  it("sends an event's defaults, its excluded dates sorted, and null for absent optional fields", () => {
    const fields = eventToSyncFields({ ...event, category: undefined as never }, "Asia/Taipei");
    expect(fields).toEqual({
      title: "Tea", isAllDay: true, start: "2025-03-01", startMinutes: 540, end: "2025-03-01", endMinutes: 600,
      timeZoneID: "Asia/Taipei", recurrence: "weekly", category: "personal", excludedDates: "2025-03-08,2025-03-15",
      repeatUntil: null, alarmOffsetMinutes: null, location: null, url: null, tagsRaw: null, colorToken: null, notes: null,
    });
    expect(eventToSyncFields({ ...event, excludedDates: [] }, "UTC").excludedDates).toBeNull();
  });

  it("never sends a wrong-typed optional value (it would make other devices refuse the record)", () => {
    const odd = { ...event, alarmOffsetMinutes: "15", notes: 42, isAllDay: "yes", startMinutes: 1440, title: undefined } as unknown as ScheduleEvent;
    const fields = eventToSyncFields(odd, "UTC");
    expect(fields).toMatchObject({ alarmOffsetMinutes: null, notes: null, isAllDay: true, startMinutes: 540, title: null });
    expect(Object.values(fields).every((value) => value !== undefined)).toBe(true);
    const rule = { id: "R1", kind: "birthday", title: "Mum" } as unknown as ReminderRule;
    const flat = reminderToSyncFields(rule);
    expect(Object.keys(flat)).toHaveLength(12);
    expect(Object.values(flat).every((value) => value !== undefined)).toBe(true);
  });
});

const local = (id: string, fields: Record<string, string | number | boolean | null>, updatedAt = 0, kind: "event" | "reminder" = "event"): LocalSyncItem =>
  ({ kind, id, fields, updatedAt });

describe("push diff", () => {
  const shadow = (): SyncShadow => ({
    cursor: 7,
    accountEmail: "a@example.com",
    records: {
      "event:A": { title: { v: "Old", t: 100 }, notes: { v: "n", t: 90 } },
      "event:GONE": { title: { v: "x", t: 5 }, _deleted: { v: false, t: 50 } },
      "event:DEAD": { _deleted: { v: true, t: 60 } },
      "reminder:T": { _deleted: { v: true, t: 300 }, title: { v: "Same", t: 10 } },
    },
  });

  it("sends changed fields only, deletions, revivals, sorted events before reminders", () => {
    const items = buildSyncPushItems(
      [
        local("A", { title: "New", notes: "n" }, 0),
        local("B", { title: "Fresh" }, 500),
        local("T", { title: "Same", kind: "birthday" }, 200, "reminder"),
        local("DEAD2", { title: "z" }, 0),
      ],
      shadow(),
      1000,
    );
    expect(items).toEqual([
      { kind: "event", id: "A", fields: { title: { v: "New", t: 101 } } },
      { kind: "event", id: "B", fields: { title: { v: "Fresh", t: 500 } } },
      { kind: "event", id: "DEAD2", fields: { title: { v: "z", t: 1 } } },
      { kind: "event", id: "GONE", fields: { _deleted: { v: true, t: 1000 } } },
      // A tombstoned record present here lives again with the fields that differ.
      { kind: "reminder", id: "T", fields: { kind: { v: "birthday", t: 200 }, _deleted: { v: false, t: 301 } } },
    ]);
  });

  it("sends nothing for records equal to the shadow, and stamps a deletion after an older one", () => {
    const s = shadow();
    s.records["event:GONE"] = { _deleted: { v: false, t: 5000 } };
    const items = buildSyncPushItems([local("A", { title: "Old", notes: "n" }), local("T", { title: "Same" }, 0, "reminder")], s, 1000);
    expect(items.map((item) => [item.id, item.fields])).toEqual([
      ["GONE", { _deleted: { v: true, t: 5001 } }],
      ["T", { _deleted: { v: false, t: 301 } }],
    ]);
  });
});

describe("apply", () => {
  it("stores what the service sent, advances the cursor and derives upserts and deletes", () => {
    const shadow = emptySyncShadow("a@example.com");
    const localFields = new Map([
      ["event:SAME", { title: "Same" }],
      ["event:DEL", { title: "d" }],
    ]);
    const changes = applySyncServerItems(
      [
        { kind: "event", id: "same", seq: 3, fields: { title: { v: "Same", t: 1 } } },
        { kind: "event", id: "DEL", seq: 9, deleted: true, fields: { _deleted: { v: true, t: 2 } } },
        { kind: "event", id: "NOPE", seq: 4, deleted: true, fields: { _deleted: { v: true, t: 2 } } },
        { kind: "reminder", id: "NEW", seq: 5, fields: { title: { v: "N", t: 1 }, _deleted: { v: false, t: 2 } } },
      ],
      shadow,
      localFields,
    );
    expect(changes).toEqual([
      { type: "delete", kind: "event", id: "DEL" },
      { type: "upsert", kind: "reminder", id: "NEW", fields: { title: "N" } },
    ]);
    expect(shadow.cursor).toBe(9);
    // A lower-case id keys the shadow as the stores hold it.
    expect(Object.keys(shadow.records)).toEqual(["event:SAME", "event:DEL", "event:NOPE", "reminder:NEW"]);
  });

  it("compares field values strictly and by count", () => {
    expect(sameFieldValues(undefined, {})).toBe(false);
    expect(sameFieldValues({ a: 1 }, { a: 1 })).toBe(true);
    expect(sameFieldValues({ a: "1" }, { a: 1 })).toBe(false);
    expect(sameFieldValues({ a: 1, b: null }, { a: 1 })).toBe(false);
  });
});
