import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import { GOLDEN_TIME, goldenEvent, goldenEvents, goldenReminder, goldenReminders } from "./archive.fixture";
import { archiveText, buildArchive, eventToArchive, exportFileName, isoSeconds, itemCountText, reminderToArchive } from "./archiveFormat";
import { countDisposition, eventFromArchive, importDisposition, mergeImported, planImport, reminderFromArchive } from "./importPlan";
import { dedupeById, isArchiveDate, parseArchive } from "./parseArchive";

const T1 = GOLDEN_TIME;
const event = goldenEvent;
const reminder = goldenReminder;

const fileOf = (events: unknown[], reminders: unknown[] = [], formatVersion: unknown = 1) =>
  JSON.stringify({ formatVersion, exportedAt: "2025-03-01T00:00:00Z", events, reminders });
const parse = (text: string) => parseArchive(text, new TextEncoder().encode(text).length);
const goodEvent = () => eventToArchive(event, "UTC");

describe("export", () => {
  it("writes the golden text: field order, one-space indent, times cut to the second", () => {
    const archive = buildArchive(goldenEvents.map((e) => eventToArchive(e, "UTC")), goldenReminders.map(reminderToArchive), isoSeconds(T1)!);
    const golden = readFileSync(join(__dirname, "archive.golden.json"), "utf8");
    expect(archiveText(archive)).toBe(golden.trimEnd());
    const { category: _, ...withoutCategory } = event;
    expect(Object.keys(eventToArchive(withoutCategory as ScheduleEvent, "UTC"))).not.toContain("category");
    expect(exportFileName("2025-03-01")).toBe("Tidewell-20250301.json");
    expect([isoSeconds(T1), isoSeconds(undefined), isoSeconds(Number.NaN)]).toEqual(["2025-01-29T03:04:05Z", null, null]);
    expect([itemCountText("en", 1), itemCountText("en", 3)]).toEqual(["1 item", "3 items"]);
  });

  it("reads back what it wrote: every record equal but for the change time cut to the second", () => {
    const text = archiveText(buildArchive([goodEvent()], [reminderToArchive(reminder)], "2025-03-01T00:00:00Z"));
    const parsed = parse(text);
    if (!parsed.ok) throw new Error(parsed.error.kind);
    const back = eventFromArchive(parsed.archive.events[0]!);
    expect({ ...back, _mtime: undefined }).toEqual({ ...event, _mtime: undefined, excludedDates: ["2025-03-10", "2025-03-17"], location: null, url: null, tagsRaw: null, colorToken: null, notes: null });
    expect(back._mtime).toBe(T1 - 678);
    expect(reminderFromArchive(parsed.archive.reminders[0]!)).toEqual({ ...reminder, _mtime: undefined });
  });
});

describe("parseArchive", () => {
  it.each([
    ["over the limit by size", () => parseArchive("{}", 8_388_609), "tooLarge"],
    ["truncated JSON", () => parse(fileOf([goodEvent()]).slice(0, 40)), "notReadable"],
    ["a top-level array", () => parse("[]"), "notReadable"],
    ["formatVersion as text", () => parse(fileOf([goodEvent()], [], "1")), "notReadable"],
    ["formatVersion 2", () => parse(fileOf([goodEvent()], [], 2)), "newerFormat"],
    ["5,001 mostly invalid entries", () => parse(fileOf(Array.from({ length: 5001 }, () => 1))), "tooManyEntries"],
    ["only invalid entries", () => parse(fileOf([{ id: "x" }], [7])), "empty"],
    ["no entries at all", () => parse(fileOf([], [])), "empty"],
    ["50,000 nested brackets", () => parse("[".repeat(50_000) + "]".repeat(50_000)), "notReadable"],
  ])("%s", (_name, run, kind) => {
    const result = run();
    expect(result.ok ? "ok" : result.error.kind).toBe(kind);
  });

  it("reads version 0, cuts long titles by code points, pads dates, counts what it skipped", () => {
    const result = parse(
      fileOf(
        [
          { ...goodEvent(), title: "😀".repeat(250), start: "2025-3-3", excludedDates: "2025-01-05,,2025-3-2" },
          { ...goodEvent(), id: "bad-date", start: "2025-02-31" },
          { ...goodEvent(), id: "bad-time", updatedAt: "9999" },
          { ...goodEvent(), id: "list", excludedDates: ["2025-01-05"] },
        ],
        [{ ...reminderToArchive(reminder), title: "x".repeat(61) }],
        0,
      ),
    );
    if (!result.ok) throw new Error(result.error.kind);
    expect(result.skipped).toBe(3);
    const [entry] = result.archive.events;
    expect([...(entry!.title as string)]).toHaveLength(200);
    expect(entry).toMatchObject({ start: "2025-03-03", excludedDates: "2025-01-05,2025-03-02" });
    expect(eventFromArchive(entry!).excludedDates).toEqual(["2025-01-05", "2025-03-02"]);
    expect(result.archive.reminders[0]!.title).toHaveLength(60);
  });

  it("takes hostile values as plain data", () => {
    const result = parse(
      fileOf([{ ...goodEvent(), id: "__proto__", alarmOffsetMinutes: "15", notes: 42, category: "holiday" }]),
    );
    if (!result.ok) throw new Error(result.error.kind);
    const record = eventFromArchive(result.archive.events[0]!);
    expect(record).toMatchObject({ id: "__PROTO__", alarmOffsetMinutes: null, notes: null, category: "personal" });
    expect(Object.getPrototypeOf(record)).toBe(Object.prototype);
  });

  it("takes a file's texts and times as this device can keep and sync them", () => {
    const now = Date.UTC(2026, 2, 15, 1, 2, 3, 400);
    const text = fileOf(
      [{ ...goodEvent(), title: "a\uD800c", notes: "\uDC00 and 😀", updatedAt: "2030-01-01T00:00:00Z" }],
      [{ ...reminderToArchive(reminder), title: "x\uDBFF", updatedAt: "2025-01-01T00:00:00Z" }],
    );
    const result = parseArchive(text, new TextEncoder().encode(text).length, now);
    if (!result.ok) throw new Error(result.error.kind);
    const record = eventFromArchive(result.archive.events[0]!);
    expect(record).toMatchObject({ title: "a\uFFFDc", notes: "\uFFFD and 😀", _mtime: Date.UTC(2026, 2, 15, 1, 2, 3) });
    // A time that is not ahead stays as the file has it.
    expect(reminderFromArchive(result.archive.reminders[0]!)).toMatchObject({ title: "x\uFFFD", _mtime: Date.UTC(2025, 0, 1) });
  });

  it("of two entries of one id dated ahead, keeps the one dated later, then brings its time back to now", () => {
    const now = Date.UTC(2026, 2, 15, 1, 2, 3);
    const text = fileOf(
      [
        { ...goodEvent(), title: "edited later", updatedAt: "2031-01-01T00:00:00Z" },
        { ...goodEvent(), title: "edited earlier", updatedAt: "2030-01-01T00:00:00Z" },
      ],
      [
        { ...reminderToArchive(reminder), title: "r earlier", updatedAt: "2030-06-01T00:00:00Z" },
        { ...reminderToArchive(reminder), title: "r later", updatedAt: "2031-06-01T00:00:00Z" },
      ],
    );
    const result = parseArchive(text, new TextEncoder().encode(text).length, now);
    if (!result.ok) throw new Error(result.error.kind);
    expect(result.archive.events.map((entry) => [entry.title, entry.updatedAt])).toEqual([["edited later", "2026-03-15T01:02:03Z"]]);
    expect(result.archive.reminders.map((entry) => [entry.title, entry.updatedAt])).toEqual([["r later", "2026-03-15T01:02:03Z"]]);
  });

  it("checks dates by their month", () => {
    expect(["2024-2-29", "2025-02-29", "1900-12-31", "2100-12-31", "2025-1-x", "+2025-01-01"].map(isArchiveDate)).toEqual([true, false, false, true, false, false]);
  });
});

describe("dedupe and dispositions", () => {
  const at = (id: string, updatedAt: string | null, title = id) => ({ id, title, updatedAt });

  it("keeps one entry per upper-cased id in the first one's place; equal or later times win", () => {
    const result = dedupeById([
      at("a", "2025-01-01T00:00:05Z", "first"), at("B", null), at("A", "2025-01-01T08:00:05+08:00", "equal instant"),
      at("b", "2025-01-01T00:00:00Z", "has a time"), at("A", "2025-01-01T00:00:04.999Z", "older"), at("B", null, "no time"),
    ]);
    expect(result.map((entry) => [entry.id, entry.title])).toEqual([["A", "equal instant"], ["B", "has a time"]]);
  });

  it.each([
    ["no local record", "2025-01-01T00:00:00Z", undefined, "created"],
    ["no time in the file, new id", null, undefined, "created"],
    ["later", "2025-01-01T00:00:06Z", "2025-01-01T00:00:05Z", "updated"],
    ["equal to the second", "2025-01-01T00:00:05.900Z", "2025-01-01T00:00:05Z", "skippedOlder"],
    ["later by offset", "2025-01-01T09:00:00+08:00", "2025-01-01T00:00:05Z", "updated"],
    ["earlier by offset", "2025-01-01T07:00:00+08:00", "2025-01-01T00:00:05Z", "skippedOlder"],
    ["no time in the file", "", "2025-01-01T00:00:05Z", "skippedOlder"],
    ["local record without a change time", "2025-01-01T00:00:06Z", null, "skippedOlder"],
  ])("%s", (_name, file, local, disposition) => {
    expect(importDisposition(file, local as string | null | undefined)).toBe(disposition);
  });

  it("plans per list and merges in place, new records last", () => {
    const parsed = parse(fileOf([goodEvent(), { ...goodEvent(), id: "NEW" }], [reminderToArchive({ ...reminder, _mtime: T1 })]));
    if (!parsed.ok) throw new Error("unread");
    const plan = planImport(parsed.archive, new Map([["E1", "2025-01-29T03:04:05Z"]]), new Map([["R1", "2020-01-01T00:00:00Z"]]));
    expect(plan).toEqual({
      events: [{ id: "E1", disposition: "skippedOlder" }, { id: "NEW", disposition: "created" }],
      reminders: [{ id: "R1", disposition: "updated" }],
    });
    expect(countDisposition(plan, "skippedOlder")).toBe(1);
    expect(mergeImported([{ id: "X" }, { id: "E1", v: 1 }], [{ id: "NEW" }, { id: "E1", v: 2 }])).toEqual([{ id: "X" }, { id: "E1", v: 2 }, { id: "NEW" }]);
  });
});
