import type { Page } from "@playwright/test";
import { SYNC_SHADOW_KEY } from "../../web/account/sync/syncStorage";
import type { UiLanguage } from "../../web/words/languages";
import { translate } from "../../web/words/translate";
import { settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";
import { createAccount, event, eventId, newEmail, openDevice, openMore } from "./syncJourney";

const ACCOUNT_KEY = "tidewell.account.v1";

async function openPrivacy(page: Page, language: UiLanguage = "en") {
  await page.goto("/");
  await page.locator(".tab", { hasText: translate(language, "Host.More") }).click();
  await page.getByRole("button", { name: translate(language, "SettingsStrings.privacy") }).click();
  await expect(page.locator(".screen-title")).toHaveText(translate(language, "PrivacyStrings.title"));
}

const permissionRow = (page: Page) => page.locator(".row", { hasText: "Notifications" }).locator(".footnote");

test.use({ storedSettings: settingsFor("en", "taiwan") });

test.describe("inside the desktop host", () => {
  test.use({ hostBridge: {} });

  test("an allowed permission reads Allowed; the inventory lists only what is there", async ({ page }) => {
    await openPrivacy(page);
    await expect(permissionRow(page)).toHaveText("Allowed");
    await page.screenshot({ path: test.info().outputPath("privacy.png") });
    await page.getByRole("button", { name: "What is stored here" }).click();
    const rows = page.locator(".group").first().locator(".row > span:first-child");
    await expect(rows.first()).toHaveText("Your events");
    await expect(page.locator(".row[data-kind=signIn], .row[data-kind=syncCopy]")).toHaveCount(0);
    await page.getByRole("button", { name: "‹ Back" }).click();
    await expect(page.locator(".screen-title")).toHaveText("Privacy");
  });

});

test.describe("with notifications denied", () => {
  test.use({ hostBridge: { pagePermission: "denied" } });

  test("the permission reads Not allowed", async ({ page }) => {
    await openPrivacy(page);
    await expect(permissionRow(page)).toHaveText("Not allowed");
  });
});

test.describe("signed in and synced", () => {
  test.use({ hostBridge: {} });

  test("the inventory shows where the sign-in and the sync copy are kept", async ({ page }) => {
    await page.addInitScript(
      ([account, shadow]) => {
        localStorage.setItem(account!, JSON.stringify({ email: "a@example.com" }));
        // As an older build kept it: the page moves it into its database and lists it from there.
        localStorage.setItem(shadow!, JSON.stringify({ cursor: 3, records: {}, accountEmail: "a@example.com" }));
      },
      [ACCOUNT_KEY, SYNC_SHADOW_KEY],
    );
    await openPrivacy(page);
    await page.getByRole("button", { name: "What is stored here" }).click();
    await expect(page.locator(".row[data-kind=signIn] .footnote")).toHaveText(translate("en", "PrivacyStrings.where.keyring"));
    await expect(page.locator(".row[data-kind=syncCopy] .footnote")).toHaveText(translate("en", "PrivacyStrings.detail.syncCopy"));
    await page.screenshot({ path: test.info().outputPath("inventory.png") });
  });
});

test.describe("in zh-Hant", () => {
  test.use({ hostBridge: {}, storedSettings: settingsFor("zh-Hant", "taiwan") });

  test("the policy link opens the site's zh-Hant privacy page through the host's opener", async ({ page, host }) => {
    await openPrivacy(page, "zh-Hant");
    await page.getByRole("button", { name: translate("zh-Hant", "PrivacyStrings.privacyPolicy") }).click();
    await expect.poll(() => host!.callsOf("plugin:opener|open_url")).toHaveLength(1);
    const [call] = (await host!.callsOf("plugin:opener|open_url")) as { url: string }[];
    expect(call!.url).toMatch(/^https:\/\/[^/]+\/zh-Hant\/privacy\/$/);
  });
});

test("after sync is turned off and after signing out, the inventory still lists the copies on the account service", async ({ browser, request }) => {
  const email = newEmail("privacy");
  await createAccount(request, email);
  const a = await openDevice(browser, request, email, "A");
  await a.setEvents([event(eventId(1), { notes: "a private note" })]);
  await a.syncNow();
  const { page } = a;
  const cloudCopy = page.locator(".row[data-kind=cloudBackup]");
  const openInventory = async () => {
    await page.getByRole("button", { name: "Privacy", exact: true }).click();
    await page.getByRole("button", { name: "What is stored here" }).click();
  };

  await openInventory();
  await expect(cloudCopy.locator(".footnote")).toHaveText(translate("en", "PrivacyStrings.detail.cloudBackup"));

  await openMore(page);
  await page.getByRole("switch", { name: "Cloud backup & sync" }).click();
  await expect(page.getByRole("switch", { name: "Cloud backup & sync" })).not.toBeChecked();
  await openInventory();
  await expect(cloudCopy).toBeVisible();

  await openMore(page);
  await page.getByRole("button", { name: "Sign out" }).click();
  await expect(page.getByRole("button", { name: "Sign out" })).toBeHidden();
  await openInventory();
  await expect(page.locator(".row[data-kind=signIn]")).toHaveCount(0);
  await expect(cloudCopy.locator(".footnote")).toHaveText(
    "On the account service with notes, even after sync off or sign out",
  );
  await page.screenshot({ path: test.info().outputPath("inventory-signed-out.png") });
});
