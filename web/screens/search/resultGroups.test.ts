import { describe, expect, it } from "vitest";
import type { SearchResult } from "../../calendar-core/searchCalendar";
import { resultGroups } from "./resultGroups";

const jump: SearchResult = { group: "dateJump", title: "2026-01-01", date: "2026-01-01" };
const festival = (title: string): SearchResult => ({ group: "festival", title, date: "2026-02-17" });
const event = (id: string): SearchResult => ({ group: "event", title: id, date: "2026-03-01", eventId: id });
const reminder = (id: string): SearchResult => ({ group: "reminder", title: id, date: null, reminderId: id });

describe("resultGroups", () => {
  it.each([
    { name: "nothing", results: [], groups: [] },
    { name: "one group", results: [event("a"), event("b")], groups: [["event", ["a", "b"]]] },
    {
      name: "groups with gaps between them, first and last present",
      results: [jump, festival("Lantern"), festival("Laba"), event("a"), reminder("r1"), reminder("r2")],
      groups: [
        ["dateJump", ["2026-01-01"]],
        ["festival", ["Lantern", "Laba"]],
        ["event", ["a"]],
        ["reminder", ["r1", "r2"]],
      ],
    },
    { name: "only the last group", results: [reminder("r1")], groups: [["reminder", ["r1"]]] },
  ])("$name", ({ results, groups }) => {
    const found = resultGroups(results).map(({ group, count, rowAt }) => [group, Array.from({ length: count }, (_, i) => rowAt(i).title)]);
    expect(found).toEqual(groups);
  });
});
