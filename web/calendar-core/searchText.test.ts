import { containsIgnoringCase, sameIgnoringCase } from "./searchText";
import { pinDefaultLocale } from "./testSupport/pinDefaultLocale";

// Turkish, where I and i are different letters, shows that the comparisons
// follow the default locale and not a fixed one.
pinDefaultLocale("tr-TR");

describe("text comparison in the default locale", () => {
  it.each([
    ["case alone", "DRAGON boat", "dragon BOAT", true],
    ["an accent", "Mid-Autumn", "Mid-Autümn", false],
    ["any other letter", "Qixi", "Qixu", false],
    ["Turkish dotted capital İ", "İstanbul", "istanbul", true],
    ["Turkish dotless capital I", "Istanbul", "istanbul", false],
  ])("sameIgnoringCase: %s", (_, a, b, same) => {
    expect(sameIgnoringCase(a, b)).toBe(same);
  });

  it.each([
    ["case alone", "Dragon Boat", "BOAT", true],
    ["a part that is not there", "Dragon Boat", "boats", false],
    ["Turkish dotless capital I", "ISTANBUL", "istan", false],
    ["Turkish dotted capital İ", "İSTANBUL", "istan", true],
  ])("containsIgnoringCase: %s", (_, text, part, contains) => {
    expect(containsIgnoringCase(text, part)).toBe(contains);
  });
});
