import { supportedLanguages } from "../languages";
import type { SourceEntry } from "./entry";
import { desktopStrings, stringCatalog } from "./index";

const AREA_SIZES: Record<string, number> = {
  AccountStrings: 39, AstroAlertStrings: 22, CountdownStrings: 1, DataTransferStrings: 20,
  DayDistanceStrings: 2, DayFinderStrings: 35, DayUnavailableStrings: 1, Desktop: 9,
  FeedbackComposer: 7, GalleryStrings: 10, HolidayStrings: 20, Host: 7, InfoStrings: 1,
  JumpStrings: 1, Labels: 14, MoonStrings: 16, OnboardingStrings: 1, PagingStrings: 4,
  PrivacyStrings: 22, ReminderStrings: 50, ScheduleStrings: 49, SearchStrings: 9,
  SettingsStrings: 56, ShareStrings: 4, SolarTermAlerts: 2, SunTimesStrings: 38,
};

const all: [string, SourceEntry][] = [...Object.entries(stringCatalog), ...Object.entries(desktopStrings)];
const placeholders = (text: string) => [...new Set(text.match(/\{\w+\}/g) ?? [])].sort();

describe("the catalog", () => {
  it("holds 440 keys in 26 areas, the Desktop area apart", () => {
    const sizes: Record<string, number> = {};
    for (const [key] of all) {
      const area = key.slice(0, key.indexOf("."));
      sizes[area] = (sizes[area] ?? 0) + 1;
    }
    expect(sizes).toEqual(AREA_SIZES);
    expect(all).toHaveLength(440);
    expect(Object.keys(desktopStrings).every((key) => key.startsWith("Desktop."))).toBe(true);
    expect(Object.keys(stringCatalog).some((key) => key.startsWith("Desktop."))).toBe(false);
  });

  it("has no empty text and no key without its English text once any language is written", () => {
    for (const [key, entry] of all) {
      const texts: Partial<Record<string, string>> = entry;
      for (const language of supportedLanguages) expect(texts[language], `${key} ${language}`).not.toBe("");
      if (Object.keys(entry).length > 0) expect(texts.en, key).toBeTypeOf("string");
    }
  });

  it("uses the English placeholders in every language, but the English-only {s} and the short date's", () => {
    for (const [key, entry] of all) {
      const texts: Partial<Record<string, string>> = entry;
      if (texts.ja === undefined || key === "MoonStrings.shortDate") continue;
      const expected = placeholders(texts.en ?? "").filter((p) => p !== "{s}");
      for (const language of supportedLanguages) {
        if (language !== "en") expect(placeholders(texts[language] ?? ""), `${key} ${language}`).toEqual(expected);
      }
    }
  });
});
