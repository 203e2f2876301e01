// The shell keeps the desktop host's tray texts and icon design in step with the settings,
// shows the close-to-tray notice once, and places the start-with-the-system switch.
import { TRAY_HINT_KEY } from "../../web/screens/desktop/desktopIntegration";
import { translate } from "../../web/words/translate";
import { expect, test } from "./fixtures";

const HIDDEN = "tidewell://hidden-to-tray";
const HIDDEN_TITLE_JA = "潮井はバックグラウンドで動作中です";

test.describe("tray texts and icon design", () => {
  test.use({ hostBridge: {}, storedSettings: { language: "zh-Hans", followSystemLanguage: false } });

  test("are sent at start and on each change of the language or the design, and nothing else", async ({ page, host }) => {
    await page.goto("/");
    await expect.poll(() => host!.callsOf("set_app_icon")).toEqual([{ key: "default" }]);
    expect(await host!.callsOf("tray_labels")).toEqual([{ open: "打开潮井", quit: "退出", tooltip: "潮井：提醒照常运行" }]);

    await page.evaluate(() => window.tidewellTest!.updateSettings({ theme: "nightflight", textSize: "large" }));
    await page.evaluate(() => window.tidewellTest!.updateSettings({ language: "ja" }));
    await expect.poll(() => host!.callsOf("tray_labels")).toHaveLength(2);
    expect((await host!.callsOf("tray_labels"))[1]).toEqual({ open: "潮井を開く", quit: "終了", tooltip: "潮井：リマインダーは動作中" });
    expect(await host!.callsOf("set_app_icon")).toHaveLength(1);
  });
});

test.describe("a stored icon design", () => {
  test.use({
    hostBridge: { answers: { tray_labels: { error: "Command tray_labels not found" } } },
    storedSettings: { appIcon: "inkwash" },
  });

  test("is sent at start and a new one at once; a refused call changes nothing else", async ({ page, host }) => {
    const errors: string[] = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto("/");
    await expect.poll(() => host!.callsOf("set_app_icon")).toEqual([{ key: "inkwash" }]);
    await page.evaluate(() => window.tidewellTest!.updateSettings({ appIcon: "almanac" }));
    await expect.poll(() => host!.callsOf("set_app_icon")).toEqual([{ key: "inkwash" }, { key: "almanac" }]);
    expect(errors).toEqual([]);
  });
});

test.describe("the close-to-tray notice", () => {
  test.use({ storedSettings: { language: "ja", followSystemLanguage: false } });

  test.describe("with notifications allowed", () => {
    test.use({ hostBridge: {} });

    test("is shown once, in the UI language, and never after a reload", async ({ page, host }) => {
      await page.goto("/");
      await expect.poll(() => host!.callsOf("plugin:event|listen")).toHaveLength(1);
      await host!.emit(HIDDEN);
      await expect.poll(() => host!.callsOf("plugin:notification|notify")).toHaveLength(1);
      const [notice] = (await host!.callsOf("plugin:notification|notify")) as { options: { title: string } }[];
      expect(notice!.options.title).toBe(HIDDEN_TITLE_JA);
      expect(await page.evaluate((key) => localStorage.getItem(key), TRAY_HINT_KEY)).toBe("1");
      await host!.emit(HIDDEN);

      await page.reload();
      await expect.poll(() => host!.callsOf("plugin:event|listen")).toHaveLength(1);
      await host!.emit(HIDDEN);
      await page.waitForTimeout(300);
      expect(await host!.callsOf("plugin:notification|notify")).toEqual([]);
    });
  });

  test.describe("while the permission is undecided and the host says no", () => {
    test.use({
      hostBridge: { pagePermission: "default", answers: { "plugin:notification|is_permission_granted": { value: false } } },
    });

    test("is not shown and leaves no hint, and comes at the next close once allowed", async ({ page, host }) => {
      await page.goto("/");
      await expect.poll(() => host!.callsOf("plugin:event|listen")).toHaveLength(1);
      await host!.emit(HIDDEN);
      await expect.poll(() => host!.callsOf("plugin:notification|is_permission_granted")).not.toHaveLength(0);
      await page.waitForTimeout(300);
      expect(await host!.callsOf("plugin:notification|notify")).toEqual([]);
      expect(await page.evaluate((key) => localStorage.getItem(key), TRAY_HINT_KEY)).toBeNull();

      await host!.grantNotifications();
      await host!.emit(HIDDEN);
      await expect.poll(() => host!.callsOf("plugin:notification|notify")).toHaveLength(1);
    });
  });
});

test.describe("the start-with-the-system switch", () => {
  const openMore = async (page: import("@playwright/test").Page) => {
    await page.goto("/");
    await page.getByRole("navigation", { name: "tabs" }).getByRole("button").nth(3).click();
    return page.getByRole("switch", { name: translate("en", "Desktop.autostartRow") });
  };

  test.describe("inside the host", () => {
    test.use({ hostBridge: { delays: { "plugin:autostart|is_enabled": 500 } } });

    test("is disabled until the host answers, then turns on and reads the state again", async ({ page, host }) => {
      const toggle = await openMore(page);
      await expect(toggle).toBeDisabled();
      await expect(toggle).toBeEnabled();
      await expect(toggle).not.toBeChecked();
      await toggle.click();
      await expect(toggle).toBeChecked();
      await expect.poll(async () => (await host!.calls()).map((call) => call.command).filter((c) => c.startsWith("plugin:autostart"))).toEqual([
        "plugin:autostart|is_enabled",
        "plugin:autostart|enable",
        "plugin:autostart|is_enabled",
      ]);
    });
  });

  test.describe("when the host refuses", () => {
    test.use({ hostBridge: { answers: { "plugin:autostart|enable": { error: "Command plugin:autostart|enable not allowed by ACL" } } } });

    test("springs back to off", async ({ page, host }) => {
      const toggle = await openMore(page);
      await expect(toggle).toBeEnabled();
      await toggle.click();
      await expect.poll(() => host!.callsOf("plugin:autostart|is_enabled")).toHaveLength(2);
      await expect(toggle).not.toBeChecked();
    });
  });

  test("is absent in a plain browser", async ({ page }) => {
    const toggle = await openMore(page);
    await expect(page.locator(".content > .page")).toHaveCount(1);
    await expect(toggle).toHaveCount(0);
  });
});
