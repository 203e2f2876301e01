import type { Page } from "@playwright/test";
import { EVENTS_KEY, REMINDERS_KEY } from "../../web/schedule/stores";
import { translate } from "../../web/words/translate";
import { MARCH_1_2025, cellLabel, dayCell, jumpTo, monthCells, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";

test.use({ now: MARCH_1_2025 });

const title = (page: Page) => page.locator(".cal-head h2");
const weekdayHeads = (page: Page) => page.locator(".grid .wd");

test.describe("the month grid in Traditional Chinese", () => {
  test.use({ locale: "zh-TW", storedSettings: settingsFor("zh-Hant", "taiwan") });

  test("shows March 2025 with its lunar labels, the solar-term style, today and the selection", async ({ page }) => {
    await page.goto("/");
    await expect(title(page)).toHaveText("2025年3月");
    await expect(weekdayHeads(page)).toHaveText(["日", "一", "二", "三", "四", "五", "六"]);
    // The 1st is a Saturday: six days of February before it, 42 cells in all.
    await expect(page.locator(".grid .cell")).toHaveCount(42);
    await expect(page.locator(".grid .cell.out")).toHaveCount(11);
    await expect(dayCell(page, 1)).toHaveClass("cell today sel");
    await expect(dayCell(page, 1)).toHaveAttribute("aria-selected", "true");
    await expect(cellLabel(page, 1)).toHaveText("初二");
    await expect(cellLabel(page, 29)).toHaveText("三月");
    await expect(cellLabel(page, 5)).toHaveText("驚蟄");
    await expect(cellLabel(page, 5)).toHaveClass("term");
    await expect(cellLabel(page, 20)).toHaveText("春分");
    await expect(cellLabel(page, 4)).not.toHaveClass("term");
    // Today's page: its day, no distance, the current double-hour (10:00 lies in 巳).
    await expect(page.locator(".detail .day-number")).toHaveText("1");
    await expect(page.locator(".detail .distance")).toHaveCount(0);
    await expect(page.locator(".hours > .now")).toHaveCount(1);
    await expect(page.locator(".hours > .now")).toContainText("巳");
  });

  test("relabels the grid when the language changes", async ({ page }) => {
    await page.goto("/");
    await expect(cellLabel(page, 5)).toHaveText("驚蟄");
    await page.evaluate(() => window.tidewellTest!.updateSettings({ language: "en" }));
    await expect(title(page)).toHaveText("March 2025");
    await expect(cellLabel(page, 5)).toHaveText(/^Awakening/);
    await expect(page.locator(".pill-btn").first()).toHaveText(translate("en", "Host.Today"));
  });
});

test.describe("navigation", () => {
  test.use({ storedSettings: settingsFor("en", "taiwan") });

  test("moves by months, by years in the year view, and through the week view", async ({ page }) => {
    await page.goto("/");
    await page.getByRole("button", { name: "Next month" }).click();
    await expect(title(page)).toHaveText("April 2025");
    await expect(cellLabel(page, 4)).toHaveText(/^Clear and Bright/);
    await page.getByRole("button", { name: "Previous month" }).click();
    await page.getByRole("button", { name: "Previous month" }).click();
    await expect(title(page)).toHaveText("February 2025");
    // The selection stays on 1 March.
    await expect(page.locator(".detail .day-number")).toHaveText("1");
    await expect(page.locator(".jump input")).toHaveValue("2025-03-01");

    await page.getByRole("tab", { name: "Year" }).click();
    await expect(page.getByRole("tab", { name: "Year" })).toHaveAttribute("aria-selected", "true");
    await expect(title(page)).toHaveText("2025");
    await expect(page.locator(".year > .mini")).toHaveCount(12);
    await expect(page.locator(".mini-grid .today")).toHaveText("1");
    await page.getByRole("button", { name: "Next year" }).click();
    await expect(title(page)).toHaveText("2026");
    await expect(page.locator(".mini-grid .today")).toHaveCount(0);
    await page.locator(".mini").nth(8).click();
    await expect(title(page)).toHaveText("September 2026");
    await expect(page.getByRole("tab", { name: "Month" })).toHaveClass("on");

    // A greyed day of the next month selects it and shows its month.
    await page.locator(".grid .cell.out").last().click();
    await expect(title(page)).toHaveText("October 2026");
    await expect(page.locator(".detail .day-number")).toHaveText(/^\d$/);

    await page.getByRole("button", { name: "Today" }).click();
    await page.getByRole("tab", { name: "Week" }).click();
    const rows = page.locator(".week .wk-row");
    await expect(rows).toHaveCount(7);
    await expect(rows.locator(".wk-date > strong")).toHaveText(["23", "24", "25", "26", "27", "28", "1"]);
    await expect(rows.nth(6)).toHaveClass(/\bsel\b/);
    await expect(rows.nth(6)).toHaveClass(/\btoday\b/);
    await expect(rows.nth(5).locator(".wk-yi .badge.auspicious")).toHaveText("Favourable");
    await rows.nth(2).click();
    await expect(page.locator(".detail .day-number")).toHaveText("25");
    await expect(page.locator(".detail .distance")).toHaveText("4 days ago");
  });

  test("stops at 1901 and 2100 with the arrows there disabled in every view, and days outside them inert", async ({ page }) => {
    const arrow = (name: string) => page.getByRole("button", { name, exact: true });
    /** The arrow is marked and looks disabled, and a click on it changes nothing. */
    async function expectStopped(name: string, shownTitle: string) {
      await expect(arrow(name)).toHaveAttribute("aria-disabled", "true");
      await expect(arrow(name)).toHaveCSS("opacity", "0.3");
      await arrow(name).click({ force: true });
      await expect(title(page)).toHaveText(shownTitle);
    }

    await page.goto("/");
    await expect(arrow("Previous month")).toHaveAttribute("aria-disabled", "false");
    await jumpTo(page, "1901-01-01");
    await expect(title(page)).toHaveText("January 1901");
    const december1900 = page.locator(".grid .cell.out").first();
    await expect(december1900).toBeDisabled();
    await expect(december1900.locator("> span").first()).toHaveText("");
    await expect(cellLabel(page, 1)).not.toHaveText("");
    await expectStopped("Previous month", "January 1901");
    await expect(arrow("Next month")).toHaveAttribute("aria-disabled", "false");
    await page.getByRole("tab", { name: "Week" }).click();
    await expectStopped("Previous week", "December 1900 – January 1901 · Week 1");
    await expect(page.locator(".week .wk-row").first()).toBeDisabled();
    await page.getByRole("tab", { name: "Year" }).click();
    await expectStopped("Previous year", "1901");

    await page.getByRole("tab", { name: "Month" }).click();
    await jumpTo(page, "2100-12-31");
    await expect(title(page)).toHaveText("December 2100");
    await expect(page.locator(".grid .cell.out").last()).toBeDisabled();
    await expect(page.locator(".detail .day-number")).toHaveText("31");
    await expectStopped("Next month", "December 2100");
    await page.getByRole("tab", { name: "Week" }).click();
    await expectStopped("Next week", "December 2100 – January 2101 · Week 52");
    await page.getByRole("tab", { name: "Year" }).click();
    await expectStopped("Next year", "2100");
  });
});

test.describe("holidays of the mainland, with Hong Kong as an extra region", () => {
  // The primary region among the extras is skipped.
  test.use({ storedSettings: settingsFor("en", "mainland", { extraHolidayRegions: ["CN", "HK"] }) });

  test("show the make-up Saturday and the Spring Festival run from the built-in holidays", async ({ page }) => {
    await page.goto("/");
    await jumpTo(page, "2026-02-14");
    await expect(title(page)).toHaveText("February 2026");
    await expect(dayCell(page, 14)).toHaveClass(/\bhol-work\b/);
    await expect(dayCell(page, 14).locator(".hol.work")).toHaveText("Work");
    for (let day = 15; day <= 23; day++) await expect(dayCell(page, day).locator(".hol.off")).toHaveText("Off");
    await expect(dayCell(page, 24).locator(".hol")).toHaveCount(0);
    const note = page.locator(".detail .holiday-note");
    await expect(note.locator(".holiday-line")).toHaveText(["Make-up workday (Saturday) for Spring Festival"]);
    // An https source is a link.
    await expect(note.locator("button.holiday-src")).toHaveText(/^Source: /);

    await dayCell(page, 17).click();
    await expect(note.locator(".holiday-line")).toHaveText([
      "Spring Festival holiday, day 3 of 9",
      "Hong Kong · Public holiday: Lunar New Year's Day",
      "Tibetan · Losar (Tibetan New Year)",
    ]);
  });

  test("badge a day off in the extra region only, and name the region on the day page", async ({ page }) => {
    await page.goto("/");
    await jumpTo(page, "2026-04-03");
    await expect(dayCell(page, 3).locator(".hol.off")).toHaveText("Off");
    await expect(page.locator(".detail .holiday-note")).toHaveText("Hong Kong · Public holiday: Good Friday");
    await dayCell(page, 13).click();
    await expect(page.locator(".detail .holiday-note")).toHaveText("Dai · Water-Splashing Festival");
    await page.evaluate(() => window.tidewellTest!.updateSettings({ showEthnicFestivals: false }));
    await expect(page.locator(".detail .holiday-note")).toHaveCount(0);
  });
});

test.describe("the user's events and reminders", () => {
  test.use({ storedSettings: settingsFor("en", "taiwan") });

  test("mark the days of a three-day event and of a lunar birthday", async ({ page }) => {
    const base = { source: "local", excludedDates: [], repeatUntil: null, category: "personal", alarmOffsetMinutes: null };
    const events = [{ ...base, id: "E1", title: "Trip", start: "2025-03-10", end: "2025-03-12", recurrence: "none", isAllDay: true }];
    // Lunar 2/15 of 2025 is 14 March.
    const reminders = [
      {
        id: "R1", kind: "birthday", title: "Grandma", usesLunarCalendar: true, lunarMonth: 2, lunarDay: 15,
        isLeapMonth: false, leapFallback: "sameDayInNormalMonth", shortMonthFallback: "lastDayOfMonth",
        gregorianAnchor: null, leadDays: 0, triggerTimeMinutes: 540, isEnabled: true,
      },
    ];
    await page.addInitScript(
      ([keys, values]) => keys.forEach((key, i) => localStorage.setItem(key, values[i]!)),
      [[EVENTS_KEY, REMINDERS_KEY], [JSON.stringify(events), JSON.stringify(reminders)]] as const,
    );
    await page.goto("/");
    await expect(page.locator(".grid .cell.has-items")).toHaveCount(4);
    for (const day of [10, 11, 12, 14]) await expect(dayCell(page, day)).toHaveClass(/\bhas-items\b/);
    await dayCell(page, 11).click();
    await expect(page.locator(".day-items > li")).toHaveText(["TripNever"]);
    await dayCell(page, 14).click();
    await expect(page.locator(".day-items > li")).toHaveText(["GrandmaBirthday"]);
  });
});

test.describe("the first weekday", () => {
  for (const [firstWeekday, locale, heads] of [
    ["monday", "en-US", "MTWTFSS"],
    ["sunday", "en-GB", "SMTWTFS"],
    ["system", "en-GB", "MTWTFSS"],
    ["system", "en-US", "SMTWTFS"],
  ] as const) {
    test.describe(`${firstWeekday} with the system locale ${locale}`, () => {
      test.use({ locale, storedSettings: settingsFor("en", "taiwan", { firstWeekday }) });

      test(`starts the weeks as ${heads}`, async ({ page }) => {
        await page.goto("/");
        await expect(weekdayHeads(page)).toHaveText([...heads]);
        await expect(page.locator(".grid .cell").first()).toHaveText(heads[0] === "M" ? /^24/ : /^23/);
        await expect(monthCells(page)).toHaveCount(31);
      });
    });
  }
});
