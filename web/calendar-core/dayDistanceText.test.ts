import { supportedLanguages } from "../words/languages";
import { dayDistanceText } from "./dayDistanceText";

describe("dayDistanceText", () => {
  it.each([
    ["en", 1, "In 1 day"],
    ["en", -1, "1 day ago"],
    ["en", 2, "In 2 days"],
    ["en", -30, "30 days ago"],
    // Only English has the singular.
    ["zh-Hans", -1, "已过去 1 天"],
    ["zh-HK", 3, "距今還有 3 天"],
    ["zh-Hant", -3, "已過去 3 天"],
    ["ja", 1, "あと1日"],
    ["ko", -2, "2일 지남"],
  ] as const)("%s with %i is %s", (language, days, expected) => {
    expect(dayDistanceText(language, days)).toBe(expected);
  });

  it.each(supportedLanguages)("is null for today in %s", (language) => {
    expect(dayDistanceText(language, 0)).toBeNull();
  });
});
