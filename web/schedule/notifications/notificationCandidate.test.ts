import { notificationIdFor } from "./notificationCandidate";

describe("notificationIdFor", () => {
  it.each([
    ["", 1],
    ["a", 97],
    ["hello world", 1_794_106_052],
    // Wraps past 2^31: the signed hash is negative and its absolute value is taken.
    ["event-1#2026-01-01", 1_246_170_969],
    // The one hash whose absolute value does not fit a signed 32-bit integer.
    ["polygenelubricants", 2 ** 31],
  ])("%j → %i", (key, id) => {
    expect(notificationIdFor(key)).toBe(id);
  });
});
