import type { AlmanacDay, AlmanacItem } from "./almanacDay";
import {
  DEFAULT_DISPLAY_PREFS,
  dayHeaderFor,
  gridCellText,
  visibleAstronomicalItems,
  type DisplayPrefs,
} from "./displayPrefs";

const fact = (text: string): AlmanacItem => ({
  text, provenance: null, sources: [], termKey: null, kind: "fact", editorialTranslation: false, uncertainTranslation: false,
});

function almanacDay(change: Partial<AlmanacDay> = {}): AlmanacDay {
  return {
    headers: { iso: "W05", us: "W5", hidden: "—" },
    astronomical: ["date", "lunar", "month command", "term 10:10", "moon"].map(fact),
    monthCommandIndex: 2,
    termWithoutMoment: { index: 3, text: "term" },
    grade: fact("grade"), tier: "", rawGrade: null, clash: fact("clash"), officer: null,
    yi: [], ji: [], hours: [], hourItems: [], advanced: [], spirits: [],
    localTitle: null, localNotes: [], verificationNote: "", disclaimer: "", provenanceFooter: null,
    grid: ["v0", "v1", "v2", "v3", "v4", "v5", null],
    gridIsTerm: 0b0000_0100,
    gridBadge: null,
    ...change,
  };
}

const prefs = (change: Partial<DisplayPrefs>): DisplayPrefs => ({ ...DEFAULT_DISPLAY_PREFS, ...change });
const texts = (items: readonly AlmanacItem[]) => items.map((item) => item.text);

describe("visibleAstronomicalItems", () => {
  it.each([
    ["both switches on", {}, {}, ["date", "lunar", "month command", "term 10:10", "moon"]],
    ["the moment off", { showSolarTermMoment: false }, {}, ["date", "lunar", "month command", "term", "moon"]],
    ["the month command off", { showMonthCommand: false }, {}, ["date", "lunar", "term 10:10", "moon"]],
    // Both positions refer to the stored list: replace at 3, then remove 2.
    ["both off", { showSolarTermMoment: false, showMonthCommand: false }, {}, ["date", "lunar", "term", "moon"]],
    ["both off, no positions", { showSolarTermMoment: false, showMonthCommand: false }, { monthCommandIndex: null, termWithoutMoment: null }, ["date", "lunar", "month command", "term 10:10", "moon"]],
    ["positions past the end", { showSolarTermMoment: false, showMonthCommand: false }, { monthCommandIndex: 5, termWithoutMoment: { index: 9, text: "x" } }, ["date", "lunar", "month command", "term 10:10", "moon"]],
    ["negative positions", { showSolarTermMoment: false, showMonthCommand: false }, { monthCommandIndex: -1, termWithoutMoment: { index: -1, text: "x" } }, ["date", "lunar", "month command", "term 10:10", "moon"]],
  ] as const)("with %s", (_, switches, change, expected) => {
    const day = almanacDay(change);
    expect(texts(visibleAstronomicalItems(day, prefs(switches)))).toEqual(expected);
    expect(texts(day.astronomical)).toEqual(texts(almanacDay(change).astronomical));
  });
});

describe("gridCellText", () => {
  it.each([
    ["all three on", {}, { text: null, isTerm: false }], // entry 7 is missing
    ["only the solar-term name", { showLunarDay: false, showFestivalAbbr: false }, { text: "v2", isTerm: true }],
    ["lunar day and festival", { showSolarTermName: false }, { text: "v5", isTerm: false }],
    ["lunar day and term name", { showFestivalAbbr: false }, { text: "v3", isTerm: false }],
    ["all three off", { showLunarDay: false, showSolarTermName: false, showFestivalAbbr: false }, { text: "v0", isTerm: false }],
  ] as const)("reads the variant of %s", (_, switches, expected) => {
    expect(gridCellText(almanacDay(), prefs(switches))).toEqual(expected);
  });

  it("gives no label for a null entry", () => {
    expect(gridCellText(almanacDay(), prefs({ showLunarDay: false, showSolarTermName: true, showFestivalAbbr: true }))).toEqual({ text: null, isTerm: false });
  });
});

describe("dayHeaderFor", () => {
  it.each([
    ["iso8601", "W05"],
    ["us", "W5"],
    ["hidden", "—"],
    ["gregorian", "—"],
  ])("with week numbering %s", (weekNumbering, expected) => {
    expect(dayHeaderFor(almanacDay(), prefs({ weekNumbering: weekNumbering as DisplayPrefs["weekNumbering"] }))).toBe(expected);
  });
});
