import { supportedLanguages, type UiLanguage } from "../languages";
import { translate } from "../translate";
import type { CatalogEntry } from "./entry";
import { desktopStrings, stringCatalog, type CatalogKey } from "./index";
import { LISTED_KEYS } from "./listedKeys.fixture";

const all: [string, CatalogEntry][] = [...Object.entries(stringCatalog), ...Object.entries(desktopStrings)];
const byKey = new Map(all);

// Dotted words count too: "{ReminderRule.maxTitleLength}" is filled by its caller.
const placeholders = (text: string) => [...new Set(text.match(/\{[\w.]+\}/g) ?? [])].sort();

// Only English spells plurals with {s}; the short date is {mm}-{dd} in English and {m}/{d} elsewhere.
const ENGLISH_ONLY_PLACEHOLDERS: Readonly<Record<string, readonly string[]>> = {
  "AstroAlertStrings.notificationAhead": ["{s}"],
  "DayFinderStrings.unreadable": ["{s}"],
  "ReminderStrings.leadDays": ["{s}"],
};
const SHORT_DATE = "MoonStrings.shortDate";

const MULTI_LINE_KEYS = ["DataTransferStrings.exportIntro", "DataTransferStrings.importIntro", "DataTransferStrings.mergeNote"];

describe("the catalog", () => {
  it("holds exactly the listed keys, the Desktop area apart from the rest", () => {
    const listed = Object.entries(LISTED_KEYS).flatMap(([area, keys]) => keys.split(", ").map((key) => `${area}.${key}`));
    expect(new Set(listed).size).toBe(listed.length);
    expect(all.map(([key]) => key).sort()).toEqual([...listed].sort());
    expect(Object.keys(desktopStrings).every((key) => key.startsWith("Desktop."))).toBe(true);
    expect(Object.keys(stringCatalog).filter((key) => Object.hasOwn(desktopStrings, key))).toEqual([]);
  });

  it("has six non-empty texts for every key, with the same placeholders in each", () => {
    for (const [key, entry] of all) {
      expect(Object.keys(entry).sort(), key).toEqual([...supportedLanguages].sort());
      const englishOnly = ENGLISH_ONLY_PLACEHOLDERS[key] ?? [];
      const expected = placeholders(entry.en).filter((p) => !englishOnly.includes(p));
      for (const language of supportedLanguages) {
        expect(entry[language].trim(), `${key} ${language}`).not.toBe("");
        if (language === "en" || key === SHORT_DATE) continue;
        expect(placeholders(entry[language]), `${key} ${language}`).toEqual(expected);
      }
    }
    expect(placeholders(stringCatalog[SHORT_DATE].en)).toEqual(["{dd}", "{mm}"]);
    for (const language of supportedLanguages.filter((l) => l !== "en")) {
      expect(placeholders(stringCatalog[SHORT_DATE][language]), language).toEqual(["{d}", "{m}"]);
    }
  });

  it("writes exactly three texts over two or more lines, in every language", () => {
    const multiLine = all.filter(([, entry]) => supportedLanguages.some((l) => entry[l].includes("\n")));
    expect(multiLine.map(([key]) => key).sort()).toEqual(MULTI_LINE_KEYS);
    for (const [key, entry] of multiLine) {
      for (const language of supportedLanguages) expect(entry[language], `${key} ${language}`).toContain("\n");
    }
  });

  it("puts the particles for a final consonant after the product's name in Korean", () => {
    // "Tidewell" ends in ㄹ: 이, 을, 은, 과 (and 로, which ㄹ shares with vowels), never 가, 를, 는, 와.
    const afterName = all.flatMap(([key, entry]) => [...entry.ko.matchAll(/Tidewell([가-힣])/g)].map((m) => `${key} ${m[1]}`));
    expect(afterName.length).toBeGreaterThan(0);
    expect(afterName.filter((found) => /[가를는와랑야]$/.test(found))).toEqual([]);
  });

  it("joins the import note's two lines with a space in English and without one in Chinese", () => {
    const texts = stringCatalog["DataTransferStrings.importIntro"];
    expect(translate("en", "DataTransferStrings.importIntro")).toBe(texts.en.replace("\n", " "));
    expect(translate("zh-Hant", "DataTransferStrings.importIntro")).toBe(texts["zh-Hant"].replace("\n", ""));
  });
});

describe("texts given word for word", () => {
  it.each<[CatalogKey, UiLanguage, string]>([
    ["AccountStrings.failure.invalidCredentials", "en", "That email and password don’t match. No account yet? Choose “{modeRegister}” above."],
    ["AccountStrings.codeSent", "en", "If this email can be used to sign up, a code is on its way. It expires in 10 minutes — check spam too. If you get an “already has an account” email instead, sign in or reset your password."],
    ["AstroAlertStrings.notificationDate", "ko", "{month}월 {day}일"],
    ["AstroAlertStrings.notificationAhead", "en", "{date} — {name}, in {n} day{s}"],
    ["DataTransferStrings.exportIntro", "en", "Exports a JSON file with the events and reminders you created in Tidewell.\nAfter switching devices or reinstalling, read them back with Import."],
    ["DataTransferStrings.error.notReadable", "en", "This file cannot be read — it may not be one this app exported."],
    ["DayDistanceStrings.future", "zh-Hant", "距今還有 {k} 天"],
    ["DayDistanceStrings.past", "ja", "{k}日前"],
    ["DayFinderStrings.progress", "en", "Checking day by day… {done} / {total}"],
    ["Desktop.hiddenBody", "ja", "ウインドウを閉じてもリマインダーは通知されます。完全に終了するには、タスクトレイのアイコンを右クリックして「終了」を選んでください。"],
    ["Desktop.hiddenTitle", "ko", "Tidewell이 백그라운드에서 실행 중입니다"],
    ["Desktop.trayTooltip", "zh-Hans", "潮井：提醒照常运行"],
    ["FeedbackComposer.subject", "zh-HK", "Tidewell 日期錯誤回報"],
    ["HolidayStrings.prefix", "en", "Public holiday: "],
    ["HolidayStrings.workFor", "zh-Hant", "補班（{wd}上班）· {f}調休"],
    ["HolidayStrings.source", "ja", "出典：{title}（{date} 公表）。公式発表が優先します。"],
    ["Labels.auspicious", "ko", "길(宜)"],
    ["MoonStrings.ageAndIllumination", "en", "Age {age}d · {pct}% lit"],
    ["MoonStrings.shortDate", "zh-Hans", "{m} 月 {d} 日"],
    ["ReminderStrings.leadDays", "ja", "{d}日"],
    ["ReminderStrings.issueMessage.noUpcomingDate", "en", "With these settings it would never go off before 2100 (for example a leap month that no longer occurs, with 'skip that year'). Change the date or the rule."],
    ["ScheduleStrings.deleteEventTitle", "en", "Delete “{name}”?"],
    ["SearchStrings.outOfRange", "en", "Supported range is {a}–{b}."],
    ["SettingsStrings.languageName.zhHK", "ja", "繁體中文（香港）"],
    ["ShareStrings.brand", "ja", "潮井 Tidewell"],
    ["ShareStrings.scanToVisit", "ko", "QR 코드로 공식 사이트 방문"],
    ["SolarTermAlerts.title", "en", "Solar term · {name}"],
    ["SunTimesStrings.addedSectionTitle", "zh-Hans", "已添加城市"],
    ["SunTimesStrings.limitReached", "en", "You can add up to {n} cities — that is the limit"],
  ])("%s in %s", (key, language, text) => {
    expect(byKey.get(key)?.[language]).toBe(text);
  });
});
