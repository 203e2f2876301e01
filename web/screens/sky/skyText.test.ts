import type { UiLanguage } from "../../words/languages";
import { daylightLine, formatSunTime, moonAgeLine, moonShortDate, prefers24Hour, sunriseSunsetLine } from "./skyText";

function withSystemLanguage(tag: string) {
  vi.spyOn(navigator, "language", "get").mockReturnValue(tag);
}
afterEach(() => vi.restoreAllMocks());

describe("prefers24Hour follows the system language, not the UI language", () => {
  it.each([
    ["en-GB", true],
    ["en-US", false],
    ["ja-JP", true],
    ["ko-KR", false],
    ["zh-TW", false],
    ["de-DE", true],
  ])("%s → %s", (tag, expected) => {
    withSystemLanguage(tag);
    expect(prefers24Hour()).toBe(expected);
  });

  it("assumes 24 hours when the formatter cannot be asked", () => {
    withSystemLanguage("not a tag!");
    expect(prefers24Hour()).toBe(true);
  });
});

describe("formatSunTime", () => {
  it.each<[string, string, UiLanguage, number | null, string]>([
    ["24h", "en-GB", "en", 283, "04:43"],
    ["24h", "en-GB", "en", 1282, "21:22"],
    ["24h, after midnight", "en-GB", "en", 1602, "02:42 next day"],
    ["24h, before midnight", "en-GB", "en", -362, "17:58 prev day"],
    ["none", "en-GB", "en", null, "—"],
    ["12h midnight", "en-US", "en", 0, "12:00 AM"],
    ["12h noon", "en-US", "en", 720, "12:00 PM"],
    ["12h evening", "en-US", "en", 1282, "9:22 PM"],
    ["12h Japanese", "en-US", "ja", 283, "午前 4:43"],
    ["12h Korean", "en-US", "ko", 1282, "오후 9:22"],
    ["12h Chinese", "en-US", "zh-Hant", 719, "上午 11:59"],
    ["12h Chinese, next day", "en-US", "zh-Hans", 1500, "上午 1:00 次日"],
    ["24h UI in Korean on a Japanese system", "ja-JP", "ko", 60, "01:00"],
  ])("%s: %s %s %s → %s", (_, system, language, minutes, expected) => {
    withSystemLanguage(system);
    expect(formatSunTime(language, minutes)).toBe(expected);
  });
});

describe("sun lines", () => {
  const summer = { sunrise: 305, sunset: 1126, solarNoon: 716, daylightMinutes: 821, polarState: "normal" } as const;
  it.each<[UiLanguage, string]>([
    ["en", "Sunrise 05:05   Sunset 18:46"],
    ["zh-Hant", "日出 05:05\u3000日落 18:46"],
  ])("%s sunrise and sunset", (language, expected) => {
    withSystemLanguage("en-GB");
    expect(sunriseSunsetLine(language, summer)).toBe(expected);
  });

  it("writes the day length in hours and minutes", () => {
    expect(daylightLine("en", 821)).toBe("Daylight 13 h 41 m");
    expect(daylightLine("en", 0)).toBe("Daylight 0 h 0 m");
  });
});

describe("moon lines", () => {
  it.each<[UiLanguage, string]>([
    ["en", "03-05"],
    ["ja", "3月5日"],
    ["ko", "3월 5일"],
    ["zh-Hant", "3 月 5 日"],
  ])("short date in %s", (language, expected) => {
    expect(moonShortDate(language, "2024-03-05")).toBe(expected);
  });

  it.each([
    [14.5, 0.9994, "Age 14.5d · 100% lit"],
    [0, 0, "Age 0.0d · 0% lit"],
    [3.2, 0.125, "Age 3.2d · 13% lit"],
    [27.9, 0.0049, "Age 27.9d · 0% lit"],
  ])("age %s lit %s", (age, illumination, expected) => {
    expect(moonAgeLine("en", { age, illumination })).toBe(expected);
  });
});
