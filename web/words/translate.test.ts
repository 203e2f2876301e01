import type { CatalogKey } from "./catalog";
import type { UiLanguage } from "./languages";
import { joinWrappedLines, translate } from "./translate";

describe("translate", () => {
  it.each([
    ["a key that is not in the catalog", "en", "Nowhere.toBeFound", undefined, "Nowhere.toBeFound"],
    ["a key that names an Object member", "en", "constructor", undefined, "constructor"],
    ["only the named placeholders", "en", "DayFinderStrings.progress", { done: 15 }, "Checking day by day… 15 / {total}"],
    ["values as given, not rescanned", "en", "DayFinderStrings.progress", { done: "{total}", total: 3 }, "Checking day by day… {total} / 3"],
    ["brace text of another shape", "en", "ReminderStrings.issueMessage.titleTooLong", { ReminderRule: 1 }, "The title can be at most {ReminderRule.maxTitleLength} characters."],
    ["every occurrence of a placeholder", "en", "HolidayStrings.finderNotice", { y: 2026 }, "The 2026 holiday schedule has not been announced yet, so days in 2026 are not marked."],
    ["leading and trailing spaces of a one-line text", "en", "HolidayStrings.prefix", undefined, "Public holiday: "],
    ["the language's own text", "zh-HK", "Desktop.trayTooltip", undefined, "潮井：提醒照常運作"],
    ["placeholders in a CJK text", "ja", "HolidayStrings.dayOf", { name: "正月", i: 2, n: 3 }, "正月の休み 2日目（全3日）"],
    ["English for a value that is no UI language", "fr", "Desktop.trayQuit", undefined, "Quit"],
    ["English for a language that names an Object member", "toString", "Desktop.trayQuit", undefined, "Quit"],
    ["wrapped lines joined", "en", "DataTransferStrings.exportIntro", undefined,
      "Exports a JSON file with the events and reminders you created in Tidewell. After switching devices or reinstalling, read them back with Import."],
  ])("gives %s", (_, language, key, params, expected) => {
    expect(translate(language as UiLanguage, key as CatalogKey, params)).toBe(expected);
  });
});

describe("joinWrappedLines", () => {
  it.each([
    ["A\n\n\nB", "A\n\nB"],
    ["\nA\n", "A"],
    ["\n\n  A  \n  B  \n\n", "A B"],
    ["A\n \t\nB", "A\n\nB"],
    ["A\r\nB\rC", "A B C"],
    // No space next to a CJK character on either side of the break.
    ["第一行。\nSecond", "第一行。Second"],
    ["First\n第二行", "First第二行"],
    ["かな\nカナ", "かなカナ"],
    ["Ａ\nb", "Ａb"],
    // The ideographic space is trimmed like any other.
    ["A\u3000\n\u3000B", "A B"],
    // Outside the basic plane nothing counts as CJK.
    ["\u{20000}\nB", "\u{20000} B"],
    ["한국어\n문장", "한국어 문장"],
  ])("%j gives %j", (text, expected) => {
    expect(joinWrappedLines(text)).toBe(expected);
  });
});
