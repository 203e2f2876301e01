import type { Page } from "@playwright/test";
import type { UiLanguage } from "../../web/words/languages";
import { translate } from "../../web/words/translate";
import { TABS } from "../../web/screens/tabs";
import { expect, test } from "./fixtures";

const tabLabels = (language: UiLanguage) => TABS.map((tab) => translate(language, tab.label));
const tabs = (page: Page) => page.getByRole("navigation", { name: "tabs" }).getByRole("button");


test("the built page loads and mounts the shell without errors", async ({ page }) => {
  const errors: string[] = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto("/");
  await expect(page).toHaveTitle("Tidewell");
  await expect(page.locator("#root > .app > main.content + nav.tabbar")).toHaveCount(1);
  expect(errors).toEqual([]);
});

for (const [locale, language] of [
  ["zh-TW", "zh-Hant"],
  ["ja-JP", "ja"],
  ["en-US", "en"],
] as const) {
  test.describe(`first start with the system language ${locale}`, () => {
    test.use({ locale });

    test(`shows the calendar tab with the tabs in ${language}`, async ({ page }) => {
      await page.goto("/");
      await expect(page.locator("html")).toHaveAttribute("lang", language);
      await expect(tabs(page).locator(".tab-label")).toHaveText(tabLabels(language));
      for (const [index, label] of tabLabels(language).entries()) {
        await expect(tabs(page).nth(index)).toHaveAccessibleName(label);
      }
      await expect(page.locator(".tab.on")).toHaveAttribute("aria-current", "page");
      await expect(page.locator(".tab.on .tab-label")).toHaveText(translate(language, "Host.Calendar"));
      await expect(page.locator(".content > .cal")).toHaveCount(1);
    });
  });
}

test("a tab switch marks the new tab as the current page and shows its screen", async ({ page }) => {
  await page.goto("/");
  await tabs(page).nth(1).click();
  await expect(page.locator(".tab.on .tab-label")).toHaveText(translate("en", "DayFinderStrings.title"));
  await expect(page.locator('[aria-current="page"]')).toHaveCount(1);
  await expect(tabs(page).nth(1)).toHaveAttribute("aria-current", "page");
  await expect(page.locator(".content > .pick")).toHaveCount(1);
  await expect(page.locator(".content > .cal")).toHaveCount(0);
});

test.describe("changing the language", () => {
  test.use({ locale: "zh-TW" });

  test("relabels the tabs at once and rewrites lang, keeping the current tab", async ({ page }) => {
    await page.goto("/");
    await tabs(page).nth(2).click();
    await page.evaluate(() => window.tidewellTest!.updateSettings({ language: "ko", followSystemLanguage: false }));
    await expect(page.locator("html")).toHaveAttribute("lang", "ko");
    await expect(tabs(page).locator(".tab-label")).toHaveText(tabLabels("ko"));
    await expect(tabs(page).nth(2)).toHaveClass("tab on");
  });
});
