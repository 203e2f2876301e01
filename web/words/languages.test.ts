import { defaultRegionForLanguage, resolveLanguage } from "./languages";

describe("resolveLanguage", () => {
  it.each([
    ["zh-TW", "zh-Hant"],
    ["zh-Hant", "zh-Hant"],
    ["zh-HK", "zh-HK"],
    ["zh-MO", "zh-HK"],
    ["zh-Hant-HK", "zh-HK"],
    ["zh-Hans-MO", "zh-HK"],
    ["ZH-hk", "zh-HK"],
    ["zh-CN", "zh-Hans"],
    ["zh-SG", "zh-Hans"],
    ["zh", "zh-Hans"],
    ["ja-JP", "ja"],
    ["ko-KR", "ko"],
    ["en-GB", "en"],
    ["fr-FR", "en"],
    ["", "en"],
  ])("%j gives %s", (tag, expected) => {
    expect(resolveLanguage(tag)).toBe(expected);
  });
});

describe("defaultRegionForLanguage", () => {
  it.each([
    ["zh-Hant", "taiwan"],
    ["zh-HK", "hongKong"],
    ["zh-Hans", "mainland"],
    ["ja", "japan"],
    ["ko", "korea"],
    ["en", "overseas"],
    ["fr", undefined],
    ["toString", undefined],
  ])("%s gives %s", (language, expected) => {
    expect(defaultRegionForLanguage(language)).toBe(expected);
  });
});
