import { formatDateWithWeekday } from "./formatDateWithWeekday";

describe("formatDateWithWeekday", () => {
  const savedZone = process.env.TZ;
  afterEach(() => {
    process.env.TZ = savedZone;
  });

  it.each(["Pacific/Kiritimati", "America/Los_Angeles"])("names the day itself, not its UTC neighbour, in %s", (zone) => {
    process.env.TZ = zone;
    expect(formatDateWithWeekday("en", "2025-01-29")).toBe("Jan 29, 2025 · Wed");
  });

  it("uses the UI language's own date style and weekday", () => {
    expect(formatDateWithWeekday("ja", "2025-01-29")).toBe("2025/01/29 · 水");
  });
});
