/**
 * Every screen and sheet at the larger text sizes, in every UI language:
 * extra large and large in a 400px window, extra large in a 900px one. Each
 * text stays readable (nothing cut to an unreadable part, nothing past an
 * edge), no two texts overlap and no word is broken inside itself (see
 * textFaults.ts). Screenshots of each step are kept with the results.
 */
import type { Locator, Page } from "@playwright/test";
import type { ReminderRule } from "../../web/schedule/reminderRule";
import type { ScheduleEvent } from "../../web/schedule/scheduleEvent";
import { sampleEvent, sampleRule } from "../../web/schedule/testSupport/sampleRecords";
import type { UiLanguage } from "../../web/words/languages";
import { translate } from "../../web/words/translate";
import { jumpTo, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";
import { storeRecords } from "./scheduleJourney";
import { textFaults } from "./textFaults";

const LANGUAGES: [UiLanguage, string][] = [
  ["en", "overseas"],
  ["ja", "japan"],
  ["ko", "korea"],
  ["zh-HK", "hongKong"],
  ["zh-Hans", "mainland"],
  ["zh-Hant", "taiwan"],
];

const SIZES = [
  ["extraLarge", 400],
  ["large", 400],
  ["extraLarge", 900],
] as const;

// Titles with long words in several scripts, each holding the year that the search types.
const EVENTS: ScheduleEvent[] = [
  sampleEvent({ id: "E1", title: "2026 teleconference on internationalization", start: "2026-03-15", end: "2026-03-15", alarmOffsetMinutes: null }),
  sampleEvent({ id: "E2", title: "2026年度株主総会の準備打ち合わせ", start: "2026-03-18", end: "2026-03-18", isAllDay: true, recurrence: "weekly" }),
  sampleEvent({ id: "E3", title: "2026 분기별 주주총회 준비 회의", start: "2026-03-20", end: "2026-03-20", category: "meeting" }),
];
const REMINDERS: ReminderRule[] = [
  // A leap month and day 30: both fallback choices show in its editor.
  sampleRule({ id: "R1", kind: "lunarRecurring", title: "2026 祖母の誕生日", usesLunarCalendar: true, lunarMonth: 6, lunarDay: 30, isLeapMonth: true, gregorianAnchor: null }),
  sampleRule({ id: "R2", kind: "countdown", title: "2026 Graduation", gregorianAnchor: "2026-06-30", leadDays: 7 }),
];

async function check(part: Locator, name: string): Promise<void> {
  expect.soft(await textFaults(part), name).toEqual([]);
  await part.screenshot({ path: test.info().outputPath(`${name.replace(/[^\w-]+/g, "-")}.png`) });
}

const tab = (page: Page, language: UiLanguage, label: Parameters<typeof translate>[1]) =>
  page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name: translate(language, label) });

for (const [language, region] of LANGUAGES) {
  for (const [textSize, width] of SIZES) {
    test.describe(`${language}, ${textSize} text at ${width}px`, () => {
      test.use({ storedSettings: settingsFor(language, region, { textSize }), viewport: { width, height: 760 } });
      test.beforeEach(async ({ page }) => {
        test.setTimeout(120_000);
        await storeRecords(page, { events: EVENTS, reminders: REMINDERS });
      });
      const t = (key: Parameters<typeof translate>[1]) => translate(language, key);

      test("the calendar's views, the day page and the search sheet", async ({ page }) => {
        await page.goto("/");
                const label = page.locator(".grid .cell:not(.out) > span:not(.hol)").first();
        // May (Start of Summer among the labels), December (lunar months 10 and 11), then this month.
        for (const day of ["2026-05-15", "2026-12-15", "2026-03-15"]) {
          await jumpTo(page, day);
          await expect(page.locator(".grid .cell.sel > strong")).toHaveText(String(Number(day.slice(8))));
          await expect(label).not.toBeEmpty();
          // The grid takes part of the margins at the largest size, so it is checked on its own.
          await check(page.locator(".grid"), `month ${day.slice(0, 7)}`);
        }
        await expect(page.locator(".day-items")).toBeVisible();
        await check(page.locator(".cal-detail"), "day page");

        await page.getByRole("tab", { name: t("Host.Week") }).click();
        // The week of 1 March 2025, on which nothing is favourable.
        await jumpTo(page, "2025-03-01");
        await expect(page.locator(".wk-row")).toHaveCount(7);
        await expect(page.locator(".wk-yi").first()).toBeVisible();
        await check(page.locator(".week"), "week");

        await page.getByRole("tab", { name: t("Host.Year") }).click();
        await expect(page.locator(".year .mini")).toHaveCount(12);
        await check(page.locator(".year"), "year");

        await page.getByRole("button", { name: t("SearchStrings.title") }).click();
        const sheet = page.getByRole("dialog");
        await sheet.getByRole("searchbox").or(sheet.locator("input")).first().fill("2026");
        await expect(sheet.locator(".search-row")).toHaveCount(1 + EVENTS.length + REMINDERS.length);
        await check(sheet, "search sheet");
      });

      test("the Events tab and both editors", async ({ page }) => {
        await page.goto("/");
        await tab(page, language, "Host.Events").click();
        await expect(page.locator(".sched-row").first()).toBeVisible();
        await check(page.locator(".content > .page"), "events");

        const sheet = page.getByRole("dialog");
        await page.locator(".sched-row", { hasText: EVENTS[0]!.title }).first().click();
        await expect(sheet).toBeVisible();
        await check(sheet, "event editor");
        await page.keyboard.press("Escape");
        await expect(sheet).toHaveCount(0);

        await page.locator(".sched-row", { hasText: REMINDERS[0]!.title }).click();
        await expect(sheet.getByRole("radio")).toHaveCount(4);
        await check(sheet, "reminder editor");
      });

      test("settings, the account sheet, Pick a Day and the sky sheets", async ({ page }) => {
        await page.goto("/");
        const sheet = page.getByRole("dialog");
        for (const [link, name] of [
          [0, "sun times"],
          [1, "coming days"],
        ] as const) {
          await page.locator(".sky .sky-link").nth(link + 1).click();
          await expect(sheet).toBeVisible();
          await check(sheet, name);
          await page.keyboard.press("Escape");
          await expect(sheet).toHaveCount(0);
        }

        await tab(page, language, "DayFinderStrings.title").click();
        await page.locator(".pick-item").first().click();
        await page.locator(".pick-go").click();
        await expect(page.locator(".pick-list > li").first()).toBeVisible();
        await check(page.locator(".content > .page"), "pick a day");

        // The tab bar keeps its size; its labels stay whole all the same.
        await check(page.locator(".tabbar"), "tab bar");

        await tab(page, language, "Host.More").click();
        const settings = page.locator(".content > .page");
        await expect(page.locator(".settings")).toBeVisible();
        await check(settings, "settings");
        await page.locator(".row-button", { hasText: t("SettingsStrings.astronomyAlerts") }).click();
        await check(settings, "astronomy alerts");
        await page.locator(".back").first().click();
        await page.locator(".row-button", { hasText: t("SettingsStrings.privacy") }).click();
        await check(settings, "privacy");
        await page.locator(".page .row-button").first().click();
        await check(settings, "stored data");
        // Another tab and back opens the settings afresh.
        await tab(page, language, "Host.Calendar").click();
        await tab(page, language, "Host.More").click();

        await page.locator(".page .group").getByRole("button", { name: t("AccountStrings.modeLogin") }).click();
        await expect(sheet).toBeVisible();
        const sheetTabs = sheet.getByRole("tab");
        await expect(sheetTabs).toHaveCount(3);
        for (let i = 0; i < 3; i += 1) {
          await sheetTabs.nth(i).click();
          await expect(sheetTabs.nth(i)).toHaveAttribute("aria-selected", "true");
          await check(sheet, `account sheet ${i + 1}`);
        }
      });
    });
  }
}
