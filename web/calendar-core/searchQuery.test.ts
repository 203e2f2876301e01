import { parseLooseDate, parseSearchQuery } from "./searchQuery";
import { pinDefaultLocale } from "./testSupport/pinDefaultLocale";

pinDefaultLocale("en-US");

const IDEOGRAPHIC_SPACE = "\u3000";

describe("parseSearchQuery", () => {
  it.each([
    ["a year alone", "2025", { year: 2025, term: null, keyword: "" }],
    ["a year with 年 after spaces, then a term", "2025 年 清明", { year: 2025, term: 6, keyword: "清明" }],
    ["年 right after the year", "2025年清明", { year: 2025, term: 6, keyword: "清明" }],
    ["년 in Korean", "2025년 청명", { year: 2025, term: 6, keyword: "청명" }],
    ["the year with its spaces cut from the middle, the parts joined directly", "清2025 明", { year: 2025, term: 6, keyword: "清明" }],
    ["the first of two years", "1999 2025", { year: 1999, term: null, keyword: "2025" }],
    ["five digits", "20250", { year: null, term: null, keyword: "20250" }],
    ["four digits glued to a digit after a letter", "a20251", { year: null, term: null, keyword: "a20251" }],
    ["digits glued to text", "abc2025def", { year: 2025, term: null, keyword: "abcdef" }],
    ["full-width digits", "２０２５", { year: null, term: null, keyword: "２０２５" }],
    ["an ideographic space taken with the year", `2025${IDEOGRAPHIC_SPACE}1${IDEOGRAPHIC_SPACE}1`, { year: 2025, term: null, keyword: `1${IDEOGRAPHIC_SPACE}1` }],
    ["a term in another script, lower case", " winter solstice ", { year: null, term: 23, keyword: "winter solstice" }],
    ["Japanese form of a term", "啓蟄", { year: null, term: 4, keyword: "啓蟄" }],
    ["a term name inside a longer word", "清明節", { year: null, term: null, keyword: "清明節" }],
    ["an accent makes another word", "Wínter Solstice", { year: null, term: null, keyword: "Wínter Solstice" }],
  ])("%s", (_, text, expected) => {
    expect(parseSearchQuery(text)).toEqual(expected);
  });
});

describe("parseLooseDate", () => {
  it.each([
    ["slashes", "2025/1/29", "2025-01-29"],
    ["runs of mixed separators", "2025-/1..29", "2025-01-29"],
    ["ASCII spaces", "2025 1 1", "2025-01-01"],
    ["separators at the ends", "/2025.1.1.", "2025-01-01"],
    ["year, month and day signs", "2026年10月1日", "2026-10-01"],
    ["without the day sign", "2026年10月1", "2026-10-01"],
    ["Korean signs with spaces", "2026년 10월 1일", "2026-10-01"],
    ["Korean signs without spaces", "2026년10월1일", "2026-10-01"],
    ["signs mixed with other separators", "2026年 10/1", "2026-10-01"],
    ["a year and month alone", "2026年10月", null],
    ["ideographic spaces do not separate", `2025${IDEOGRAPHIC_SPACE}1${IDEOGRAPHIC_SPACE}1`, null],
    ["a day its month lacks is left to the caller", "2025/2/31", "2025-02-31"],
    ["the year is left to the caller", "1800/1/1", "1800-01-01"],
    ["month 13", "2025.13.1", null],
    ["month 0", "2025.0.1", null],
    ["day 32", "2025.1.32", null],
    ["day 0", "2025.1.0", null],
    ["two pieces", "2025/1", null],
    ["four pieces", "2025/1/1/1", null],
    ["a piece that is no number", "2025/1/x", null],
    ["full-width digits", "２０２５/1/1", null],
  ])("%s", (_, text, expected) => {
    expect(parseLooseDate(text)).toBe(expected);
  });
});
