import { createRecordStore } from "../../schedule/recordStore";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import { applyArchive, exportRecords, pickArchive, type TransferStores } from "./dataTransfer";
import type { TransferFiles } from "./hostFiles";

/** Files in memory; the dialogs answer the given paths. */
function memoryFiles(choose: { save?: string | null; open?: string | null } = {}) {
  const files = new Map<string, Uint8Array>();
  const api: TransferFiles & { files: typeof files; failing: Set<string>; notFiles: Set<string>; grown: Map<string, Uint8Array> } = {
    files,
    failing: new Set(),
    notFiles: new Set(),
    grown: new Map(),
    showSaveDialog: async () => choose.save ?? null,
    showOpenDialog: async () => choose.open ?? null,
    statFile: async (path) => {
      if (api.failing.has("stat")) throw "not allowed";
      return { size: files.get(path)?.length ?? 0, isFile: !api.notFiles.has(path) };
    },
    readBytes: async (path) => {
      if (api.failing.has("read")) throw "not allowed";
      return api.grown.get(path) ?? files.get(path)!;
    },
    writeText: async (path, text) => {
      if (api.failing.has("write")) throw "read-only";
      files.set(path, new TextEncoder().encode(text));
    },
  };
  return api;
}

let n = 0;
const freshStores = (): TransferStores => {
  n += 1;
  return { events: createRecordStore<ScheduleEvent>(`t.events.${n}`), reminders: createRecordStore<ReminderRule>(`t.reminders.${n}`) };
};

const rich: ScheduleEvent[] = [
  { id: "E1", source: "local", title: "Weekly 🀄 𠀋", start: "2025-03-03", end: "2025-03-03", recurrence: "weekly", excludedDates: ["2025-03-17"], repeatUntil: "2025-06-30", category: "work", isAllDay: false, startMinutes: 630, endMinutes: 690, timeZoneID: "America/New_York", alarmOffsetMinutes: 15, location: "Room 2", url: "https://example.com", tagsRaw: "a,b", colorToken: "red", notes: "line1\nline2" },
  { id: "E2", source: "local", title: "Bare", start: "2025-03-05", end: "2025-03-06", recurrence: "none", excludedDates: [], repeatUntil: null, category: "personal", isAllDay: true, startMinutes: 540, endMinutes: 600, timeZoneID: "Asia/Taipei", alarmOffsetMinutes: null, location: null, url: null, tagsRaw: null, colorToken: null, notes: null },
];
const rules: ReminderRule[] = [
  { id: "R1", kind: "birthday", title: "Leap 6/30", usesLunarCalendar: true, lunarMonth: 6, lunarDay: 30, isLeapMonth: true, leapFallback: "skipYear", shortMonthFallback: "lastDayOfMonth", gregorianAnchor: null, leadDays: 3, triggerTimeMinutes: 480, isEnabled: true },
  { id: "R2", kind: "birthday", title: "29 Feb", usesLunarCalendar: false, lunarMonth: null, lunarDay: null, isLeapMonth: false, leapFallback: "sameDayInNormalMonth", shortMonthFallback: "lastDayOfMonth", gregorianAnchor: "2024-02-29", leadDays: 0, triggerTimeMinutes: 540, isEnabled: false },
  { id: "R3", kind: "countdown", title: "Trip", usesLunarCalendar: false, lunarMonth: 1, lunarDay: 1, isLeapMonth: false, leapFallback: "sameDayInNormalMonth", shortMonthFallback: "lastDayOfMonth", gregorianAnchor: "2025-03-20", leadDays: 7, triggerTimeMinutes: 600, isEnabled: true },
];

describe("export and import", () => {
  it("round-trips every record but for the change time, then keeps everything on a second import", async () => {
    const source = freshStores();
    source.events.set(rich);
    source.reminders.set(rules);
    const files = memoryFiles({ save: "/tmp/a b/潮井.json", open: "/tmp/a b/潮井.json" });
    expect(await exportRecords(source, files)).toEqual({ kind: "written", count: 5 });
    const bytes = files.files.get("/tmp/a b/潮井.json")!;
    expect(bytes[0]).toBe(0x7b); // no byte-order mark

    const target = freshStores();
    const picked = await pickArchive(target, files);
    if (picked.kind !== "planned") throw new Error(picked.kind);
    expect(picked.plan.events.every((item) => item.disposition === "created")).toBe(true);
    expect(target.events.get()).toEqual([]); // nothing written before Import
    expect(applyArchive(target, picked.archive)).toEqual({ kind: "imported", count: 5 });
    const strip = <T extends { _mtime?: number }>(list: readonly T[]) => list.map(({ _mtime, ...rest }) => rest);
    expect(strip(target.events.get())).toEqual(strip(source.events.get()).map((e) => ({ ...e })));
    expect(strip(target.reminders.get())).toEqual(strip(source.reminders.get()));
    // The file's change time stays on the imported record (to the second).
    expect(target.events.get()[0]!._mtime).toBe(Math.floor(source.events.get()[0]!._mtime! / 1000) * 1000);

    const again = await pickArchive(target, files);
    if (again.kind !== "planned") throw new Error(again.kind);
    expect([...again.plan.events, ...again.plan.reminders].every((item) => item.disposition === "skippedOlder")).toBe(true);
    const before = JSON.stringify([target.events.get(), target.reminders.get()]);
    applyArchive(target, again.archive);
    expect(JSON.stringify([target.events.get(), target.reminders.get()])).toBe(before);
  });

  it.each([
    ["invalid UTF-8", new Uint8Array([0x7b, 0xff, 0x7d]), "notReadable"],
    ["a top-level array", new TextEncoder().encode("[]"), "notReadable"],
    ["a newer format", new TextEncoder().encode('{"formatVersion":2,"exportedAt":"","events":[],"reminders":[]}'), "newerFormat"],
  ])("refuses %s and changes nothing", async (_name, bytes, kind) => {
    const stores = freshStores();
    const files = memoryFiles({ open: "/f.json" });
    files.files.set("/f.json", bytes);
    expect(await pickArchive(stores, files)).toMatchObject({ kind: "refused", failure: { kind } });
  });

  it("reads a file with a byte-order mark; refuses one over the limit by its size without reading it", async () => {
    const stores = freshStores();
    const files = memoryFiles({ open: "/f.json" });
    const text = JSON.stringify({ formatVersion: 1, exportedAt: "", events: [], reminders: [{ ...rules[0], updatedAt: null }] });
    files.files.set("/f.json", new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode(text)]));
    expect((await pickArchive(stores, files)).kind).toBe("planned");
    files.files.set("/f.json", new Uint8Array(8_388_609));
    files.failing.add("read");
    expect(await pickArchive(stores, files)).toMatchObject({ kind: "refused", failure: { kind: "tooLarge" } });
  });

  it("reads no pipe or device, and refuses a file that grew past the limit after its size was taken", async () => {
    const stores = freshStores();
    const files = memoryFiles({ open: "/f.json" });
    files.files.set("/f.json", new TextEncoder().encode("{}"));
    files.notFiles.add("/f.json");
    files.failing.add("read");
    expect(await pickArchive(stores, files)).toMatchObject({ kind: "refused", failure: { kind: "notReadable" } });

    files.notFiles.clear();
    files.failing.clear();
    // One byte over the limit, cut inside a three-byte character, as the host hands it back.
    const grown = new Uint8Array(8_388_609).fill(0x20);
    grown.set([0xe5, 0x86], 8_388_607);
    files.grown.set("/f.json", grown);
    expect(await pickArchive(stores, files)).toMatchObject({ kind: "refused", failure: { kind: "tooLarge", bytes: 8_388_609 } });
  });

  it("tells cancel, a refused host call and a failed write apart", async () => {
    const stores = freshStores();
    expect(await pickArchive(stores, memoryFiles())).toEqual({ kind: "cancelled" });
    expect(await exportRecords(stores, memoryFiles())).toEqual({ kind: "cancelled" });
    const refusing = memoryFiles({ open: "/x.json", save: "/ro/x.json" });
    refusing.failing.add("stat").add("write");
    expect(await pickArchive(stores, refusing)).toEqual({ kind: "unavailable" });
    expect(await exportRecords(stores, refusing)).toEqual({ kind: "writeFailed" });
  });

  it("writes nothing of the reminders when the events cannot be written", async () => {
    const stores = freshStores();
    const files = memoryFiles({ open: "/f.json" });
    files.files.set("/f.json", new TextEncoder().encode(JSON.stringify({ formatVersion: 1, exportedAt: "", events: [{ ...rich[1], updatedAt: null }], reminders: [{ ...rules[2], updatedAt: null }] })));
    const picked = await pickArchive(stores, files);
    if (picked.kind !== "planned") throw new Error(picked.kind);
    const spy = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("full");
    });
    expect(applyArchive(stores, picked.archive)).toEqual({ kind: "saveFailed" });
    spy.mockRestore();
    expect([stores.events.get(), stores.reminders.get()]).toEqual([[], []]);
  });
});
