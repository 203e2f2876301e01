// The settings screens write each setting at once, and the shell and screens follow.
import type { Page } from "@playwright/test";
import { SETTINGS_KEY } from "../../web/settings/appSettings";
import type { UiLanguage } from "../../web/words/languages";
import { translate } from "../../web/words/translate";
import { TABS } from "../../web/screens/tabs";
import { jumpTo } from "./calendarJourney";
import { expect, test } from "./fixtures";

const NOW = "2025-03-01T10:00:00+08:00";
test.use({ now: NOW });

const tabs = (page: Page) => page.getByRole("navigation", { name: "tabs" }).getByRole("button");
async function openMore(page: Page) {
  await page.goto("/");
  await tabs(page).nth(3).click();
  await expect(page.locator(".content .screen-title")).toHaveCount(1);
}
const stored = (page: Page) =>
  page.evaluate((key) => ({ live: window.tidewellTest!.getSettings(), saved: JSON.parse(localStorage.getItem(key) ?? "null") }), SETTINGS_KEY);

for (const language of ["en", "zh-Hant"] as const satisfies readonly UiLanguage[]) {
  test.describe(`in ${language}`, () => {
    test.use({ storedSettings: { language, followSystemLanguage: false, region: "taiwan" } });
    const t = (key: Parameters<typeof translate>[1], params?: Record<string, unknown>) => translate(language, key, params);

    test("each control shows its value and writes its setting at once", async ({ page }) => {
      await openMore(page);
      const select = (key: Parameters<typeof translate>[1]) => page.getByRole("combobox", { name: t(key) });
      const rows: [Parameters<typeof translate>[1], string, Record<string, unknown>][] = [
        ["SettingsStrings.regionRow", "mainland", { region: "mainland", language }],
        ["SettingsStrings.appearanceMode", "dark", { appearance: "dark" }],
        ["SettingsStrings.textSize", "large", { textSize: "large" }],
        ["SettingsStrings.firstWeekday", "sunday", { firstWeekday: "sunday" }],
        ["SettingsStrings.defaultLeadDays", "7", { defaultLeadDays: 7 }],
      ];
      for (const [key, value, expected] of rows) {
        await select(key).selectOption(value);
        const { live, saved } = await stored(page);
        expect(live).toMatchObject(expected);
        expect(saved).toMatchObject(expected);
      }
      await expect(page.locator("html")).toHaveAttribute("data-region", "cn");
      await expect(select("SettingsStrings.defaultLeadDays").locator("option")).toHaveText([
        t("ReminderStrings.leadOnTheDay"),
        ...[1, 3, 7].map((d) => t("ReminderStrings.leadDays", { d, s: d === 1 ? "" : "s" })),
      ]);

      await select("SettingsStrings.weekNumbering").selectOption("us");
      await page.getByRole("switch", { name: t("SettingsStrings.subLunarDay") }).click();
      expect((await stored(page)).saved.prefs).toMatchObject({ weekNumbering: "us", showLunarDay: false, showSolarTermName: true });

      const time = page.getByLabel(t("SettingsStrings.defaultTriggerTime"));
      await expect(time).toHaveValue("09:00");
      await time.fill("07:30");
      expect((await stored(page)).saved.defaultTriggerTime).toBe(450);
      await time.fill("");
      expect((await stored(page)).saved.defaultTriggerTime).toBe(450);
    });

    test("a language choice relabels at once, stops following the system and outlasts a reload", async ({ page }) => {
      await openMore(page);
      const other: UiLanguage = language === "en" ? "ja" : "en";
      await page.getByRole("combobox", { name: t("SettingsStrings.languageRow") }).selectOption(other);
      await expect(tabs(page).locator(".tab-label")).toHaveText(TABS.map((tab) => translate(other, tab.label)));
      expect((await stored(page)).saved).toMatchObject({ language: other, followSystemLanguage: false, region: "taiwan" });
      await page.reload();
      await expect(page.locator("html")).toHaveAttribute("lang", other);
    });

    test("abroad, the country row is named after the country and the country leaves the pills", async ({ page }) => {
      await openMore(page);
      await page.getByRole("combobox", { name: t("SettingsStrings.regionRow") }).selectOption("overseas");
      const country = page.locator(".settings select").nth(2);
      await country.selectOption("GB");
      const gbName = await country.locator("option:checked").textContent();
      await expect(page.getByRole("combobox", { name: gbName! })).toHaveValue("GB");
      await expect(page.locator(".pill-row .pill-btn")).toHaveCount(14);
      await expect(page.locator(".pill-row")).not.toContainText(gbName!);
    });
  });
}

test.describe("extra holiday regions", () => {
  test.use({ storedSettings: { language: "en", followSystemLanguage: false, region: "mainland" } });

  test("fourteen pills; three chosen disable the rest until one is removed", async ({ page }) => {
    await openMore(page);
    const pills = page.locator(".pill-row .pill-btn");
    await expect(pills).toHaveCount(14);
    for (const name of ["Hong Kong", "Japan", "Singapore"]) await pills.filter({ hasText: name }).click();
    expect((await stored(page)).saved.extraHolidayRegions).toEqual(["HK", "JP", "SG"]);
    await expect(page.locator(".pill-row .pill-btn:not(.on)").first()).toBeDisabled();
    await pills.filter({ hasText: "Japan" }).click();
    await expect(page.locator(".pill-row .pill-btn:not(.on)").first()).toBeEnabled();
  });
});

test.describe("pickers", () => {
  test.use({ storedSettings: { language: "en", followSystemLanguage: false, theme: "neon" } });

  test("an unknown stored theme shows System in use; a pick moves the mark and the page's theme", async ({ page }) => {
    await openMore(page);
    const themes = page.getByRole("radiogroup", { name: "Themes" });
    await expect(themes.getByRole("radio", { checked: true })).toHaveText(/^System/);
    await themes.getByRole("radio", { name: "Ink & Paper" }).click();
    await expect(themes.getByRole("radio", { checked: true })).toHaveText(/^Ink & Paper.*In use/);
    await expect(page.locator("html")).toHaveAttribute("data-theme", "inkwash");
    await themes.getByRole("radio", { name: "Ink & Paper" }).press("ArrowDown");
    await expect(page.locator("html")).toHaveAttribute("data-theme", "almanac");
    await expect(themes.getByRole("radio", { name: "Traditional Almanac" })).toBeFocused();
  });
});

test.describe("the astronomical alerts page", () => {
  test.use({
    storedSettings: { language: "en", followSystemLanguage: false },
    hostBridge: { pagePermission: "default", answers: { "plugin:notification|is_permission_granted": { value: false } } },
  });

  test("keeps kinds in switch-on order, asks for permission once, and returns focus to its row", async ({ page, host }) => {
    await openMore(page);
    const row = page.getByRole("button", { name: /Astronomical event alerts/ });
    await expect(row).toContainText("Off ›");
    await row.click();
    await expect(page.getByRole("button", { name: "‹ Back" })).toBeFocused();
    await page.getByRole("switch", { name: "New & full moon" }).click();
    await page.getByRole("switch", { name: "Supermoon" }).click();
    expect((await stored(page)).saved.astroAlerts.kinds).toEqual(["newAndFullMoon", "supermoon"]);
    await expect.poll(() => host!.callsOf("plugin:notification|request_permission")).toHaveLength(1);
    await page.getByRole("radio", { name: "3 days before" }).click();
    expect((await stored(page)).saved.astroAlerts.lead).toBe(3);
    await page.getByRole("button", { name: "‹ Back" }).click();
    await expect(row).toBeFocused();
    await expect(row).toContainText("On ›");
  });
});

test.describe("inside the desktop host", () => {
  test.use({ storedSettings: { language: "en", followSystemLanguage: false, region: "taiwan" }, hostBridge: {} });

  test("an icon design is sent at once; the error report names the viewed day, today before any selection", async ({ page, host }) => {
    await openMore(page);
    await page.getByRole("radio", { name: "Ink & Paper" }).last().click();
    await expect.poll(() => host!.callsOf("set_app_icon")).toContainEqual({ key: "inkwash" });
    const report = async () => {
      await page.getByRole("button", { name: /Report a date error/ }).click();
      await expect.poll(async () => (await host!.callsOf("plugin:opener|open_url")).length).toBeGreaterThan(0);
      const { url } = (await host!.callsOf("plugin:opener|open_url")).at(-1) as { url: string };
      return decodeURIComponent(url.slice(url.indexOf("body=") + 5));
    };
    expect(await report()).toContain("Date viewed: 2025-03-01\n");

    await tabs(page).nth(0).click();
    await jumpTo(page, "2025-04-04");
    await expect(page.locator(".detail .day-number")).toHaveText("4");
    await tabs(page).nth(3).click();
    const body = await report();
    expect(body).toContain("Date viewed: 2025-04-04\n");
    expect(body).toContain("Region: TW\n");
    expect(body).toContain("Version: 1.0.1 (Linux)\n");
    expect(body.endsWith("\n\n")).toBe(true);
  });
});

test.describe("a refused settings write", () => {
  test.use({ storedSettings: { language: "en", followSystemLanguage: false } });

  test("is shown until a write succeeds again, and the change holds meanwhile", async ({ page }) => {
    await openMore(page);
    await page.evaluate((key) => {
      const setItem = Storage.prototype.setItem;
      Object.assign(window, { restoreStorage: () => (Storage.prototype.setItem = setItem) });
      Storage.prototype.setItem = function (this: Storage, name: string, value: string) {
        if (name === key) throw new DOMException("full", "QuotaExceededError");
        setItem.call(this, name, value);
      };
    }, SETTINGS_KEY);
    await page.getByRole("combobox", { name: "Text size" }).selectOption("large");
    await expect(page.getByRole("status")).toHaveText(translate("en", "SettingsStrings.saveFailed"));
    await expect(page.locator("html")).toHaveAttribute("data-text-size", "large");
    await page.evaluate(() => (window as unknown as { restoreStorage: () => void }).restoreStorage());
    await page.getByRole("combobox", { name: "Text size" }).selectOption("standard");
    await expect(page.getByRole("status")).toHaveCount(0);
  });
});
