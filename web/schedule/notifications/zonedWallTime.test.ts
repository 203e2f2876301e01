import { useDeviceZone } from "./testZone";
import { zonedWallTimeToEpoch } from "./zonedWallTime";

describe("zonedWallTimeToEpoch", () => {
  useDeviceZone("America/New_York");

  it.each([
    // An event at 09:00 in Tokyo is due at 00:00 UTC wherever the device is.
    ["2026-03-15", 540, "Asia/Tokyo", "2026-03-15T00:00:00Z"],
    ["2026-07-01", 870, "America/New_York", "2026-07-01T18:30:00Z"],
    // Spring forward: 02:30 does not exist; two corrections land on 01:30 EST.
    ["2026-03-08", 150, "America/New_York", "2026-03-08T06:30:00Z"],
    // Fall back: 01:30 happens twice; the first, daylight-saving one is taken.
    ["2026-11-01", 90, "America/New_York", "2026-11-01T05:30:00Z"],
    ["2026-11-01", 180, "America/New_York", "2026-11-01T08:00:00Z"],
    // Without a zone, or with one the platform does not know: the device's zone, by the same rule.
    ["2026-03-08", 150, null, "2026-03-08T06:30:00Z"],
    ["2026-11-01", 90, undefined, "2026-11-01T05:30:00Z"],
    ["2026-01-10", 0, "Mars/Olympus_Mons", "2026-01-10T05:00:00Z"],
    ["2026-01-10", 1439, "UTC", "2026-01-10T23:59:00Z"],
  ])("%s %i min in %s → %s", (day, minutes, zone, instant) => {
    expect(new Date(zonedWallTimeToEpoch(day as `${number}-${number}-${number}`, minutes, zone)).toISOString()).toBe(
      new Date(instant).toISOString(),
    );
  });
});
