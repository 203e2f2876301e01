import { extraRegionChoices, toggleExtraRegion } from "./extraHolidayRegions";
import { languageNameKey } from "./languageNameKey";
import { parseTimeInput } from "./SettingsScreen";

describe("extra holiday regions", () => {
  it("offers every region but the primary one", () => {
    const choices = extraRegionChoices("CN");
    expect(choices).toHaveLength(14);
    expect(choices).not.toContain("CN");
  });

  it.each<[string, string[], "HK" | "JP" | "KR" | "US", string[]]>([
    ["removes a chosen code", ["HK", "JP"], "HK", ["JP"]],
    ["appends a new code at the end", ["JP"], "HK", ["JP", "HK"]],
    ["drops a stored code that became the primary to make room", ["TW", "HK", "JP"], "KR", ["HK", "JP", "KR"]],
    ["keeps three when three others are stored", ["HK", "JP", "US"], "KR", ["HK", "JP", "US"]],
  ])("%s", (_, stored, code, expected) => {
    expect(toggleExtraRegion(stored, code, "TW")).toEqual(expected);
  });
});

it.each([
  ["zh-Hant", "zhHant"],
  ["zh-HK", "zhHK"],
  ["zh-Hans", "zhHans"],
  ["en", "en"],
  ["ja", "ja"],
  ["ko", "ko"],
] as const)("the name key of %s is %s", (language, key) => {
  expect(languageNameKey(language)).toBe(key);
});

it.each<[string, number | null]>([
  ["07:30", 450],
  ["00:00", 0],
  ["23:59", 1439],
  ["", null],
  ["7:", null],
])("a time input reading %j is %s minutes", (value, minutes) => {
  expect(parseTimeInput(value)).toBe(minutes);
});
