/** The account section and its sheet against the journeys' stand-in. */
import type { Page } from "@playwright/test";
import { test, expect } from "./fixtures";
import { translate } from "../../web/words/translate";
import { settingsFor } from "./calendarJourney";
import { createAccount, mailedCode, newEmail, openMore, PASSWORD, statusLine } from "./syncJourney";

test.use({ storedSettings: settingsFor("en", "taiwan") });

const sheet = (page: Page) => page.getByRole("dialog");

async function openSheet(page: Page, more = "More", signIn = "Sign in") {
  await openMore(page, more);
  await page.locator(".page .group").getByRole("button", { name: signIn }).click();
  await expect(sheet(page)).toBeVisible();
  await expect(sheet(page)).toHaveAccessibleName(more === "More" ? "Account & cloud backup" : translate("ja", "AccountStrings.title"));
}

test("register with the mailed code, turn sync on through the consent dialog, sign out", async ({ page, request }) => {
  const email = newEmail("register");
  await openSheet(page);
  await sheet(page).getByRole("tab", { name: "Create account" }).click();
  await sheet(page).getByLabel("Email", { exact: true }).fill(email);
  await sheet(page).getByRole("button", { name: "Email me a code" }).click();
  await expect(sheet(page).getByRole("status")).toContainText("a code is on its way");
  await sheet(page).getByLabel("6-digit code from the email").fill(await mailedCode(request, email));
  await sheet(page).getByLabel("Password", { exact: true }).fill(PASSWORD);
  await sheet(page).getByRole("button", { name: "Create account" }).last().click();
  await expect(sheet(page)).toBeHidden();
  await expect(page.locator(".page .group .muted")).toHaveText(email);

  // The switch asks first; Cancel leaves it off, Agree turns it on and runs at once.
  const toggle = page.getByRole("switch", { name: "Cloud backup & sync" });
  await toggle.click();
  const consent = page.getByRole("alertdialog", { name: "Turn on cloud backup?" });
  await expect(consent).toBeVisible();
  await consent.getByRole("button", { name: "Cancel" }).click();
  await expect(toggle).not.toBeChecked();
  await toggle.click();
  await consent.getByRole("button", { name: "Agree and turn on" }).click();
  await expect(toggle).toBeChecked();
  await expect(statusLine(page)).toHaveText(/^Last sync · \d/);

  await page.getByRole("button", { name: "Sign out" }).click();
  await expect(page.locator(".page .group").getByRole("button", { name: "Sign in" })).toBeVisible();
});

for (const viewport of [{ width: 1100, height: 760 }, { width: 400, height: 760 }]) {
  test(`"Email me a code" leaves the fields where they were (${viewport.width} wide)`, async ({ page }) => {
    await page.setViewportSize(viewport);
    await openSheet(page);
    await sheet(page).getByRole("tab", { name: "Create account" }).click();
    await sheet(page).getByLabel("Email", { exact: true }).fill(newEmail("steady"));
    const fields = [sheet(page).getByLabel("6-digit code from the email"), sheet(page).getByLabel("Password", { exact: true })];
    const boxes = () => Promise.all(fields.map((field) => field.boundingBox()));
    const before = await boxes();
    await sheet(page).getByRole("button", { name: "Email me a code" }).click();
    await expect(sheet(page).getByRole("status")).toContainText("a code is on its way");
    expect(await boxes()).toEqual(before);
    await page.screenshot({ path: test.info().outputPath("code-sent.png") });
  });
}

test("a sign-in on a new device shows the code row and a status, then signs in with the code", async ({ page, request }) => {
  const email = newEmail("newdevice");
  await createAccount(request, email);
  await openSheet(page);
  await expect(sheet(page).getByLabel("6-digit code from the email")).toHaveCount(0);
  await sheet(page).getByLabel("Email", { exact: true }).fill(`  ${email} `);
  await sheet(page).getByLabel("Password", { exact: true }).fill(PASSWORD);
  await sheet(page).getByRole("button", { name: "Sign in" }).last().click();
  await expect(sheet(page).getByRole("status")).toContainText("New device: we emailed a code");
  await expect(sheet(page).getByRole("alert")).toHaveCount(0);
  const codeField = sheet(page).getByLabel("6-digit code from the email");
  await expect(sheet(page).getByRole("button", { name: "Sign in" }).last()).toBeDisabled();
  await codeField.fill(await mailedCode(request, email));
  await sheet(page).getByRole("button", { name: "Sign in" }).last().click();
  await expect(sheet(page)).toBeHidden();
  await expect(page.locator(".page .group .muted")).toHaveText(email);
});

for (const language of ["en", "ja"] as const) {
  test.describe(`wrong password (${language})`, () => {
    test.use({ storedSettings: settingsFor(language, "taiwan") });
    test("shows the alert with the register tab's name, and the sheet keeps what was typed", async ({ page, request }) => {
      const email = newEmail(`wrong-${language}`);
      await createAccount(request, email);
      const t = (key: Parameters<typeof translate>[1]) => translate(language, key);
      await openSheet(page, translate(language, "Host.More"), t("AccountStrings.modeLogin"));
      await sheet(page).getByLabel(t("AccountStrings.email"), { exact: true }).fill(email);
      await sheet(page).getByLabel(t("AccountStrings.password"), { exact: true }).fill("not the password at all");
      await sheet(page).getByRole("button", { name: t("AccountStrings.modeLogin") }).last().click();
      await expect(sheet(page).getByRole("alert")).toHaveText(
        translate(language, "AccountStrings.failure.invalidCredentials", { modeRegister: t("AccountStrings.modeRegister") }),
      );
      await expect(sheet(page).getByLabel(t("AccountStrings.email"), { exact: true })).toHaveValue(email);
    });
  });
}

test("reset the password with a code, then sign in with the new one", async ({ page, request }) => {
  const email = newEmail("reset");
  await createAccount(request, email);
  await openSheet(page);
  await sheet(page).getByRole("tab", { name: "Forgot password" }).click();
  await sheet(page).getByLabel("Email", { exact: true }).fill(email);
  await sheet(page).getByRole("button", { name: "Email me a code" }).click();
  await expect(sheet(page).getByRole("status")).toBeVisible();
  await sheet(page).getByLabel("6-digit code from the email").fill(await mailedCode(request, email));
  await sheet(page).getByLabel("New password").fill("a brand new harbour light");
  await sheet(page).getByRole("button", { name: "Set new password" }).click();
  await expect(sheet(page).getByRole("status")).toHaveText("Password changed. Sign in with the new password.");
  await expect(sheet(page).getByRole("tab", { name: "Sign in" })).toHaveAttribute("aria-selected", "true");
  await expect(sheet(page).getByLabel("Password", { exact: true })).toHaveValue("");
  await expect(sheet(page).getByLabel("Email", { exact: true })).toHaveValue(email);
});

test("a request answered 401 returns the section to Sign in", async ({ page, request }) => {
  const email = newEmail("revoked");
  const token = await createAccount(request, email);
  await page.addInitScript((token) => {
    if (!sessionStorage.getItem("seeded")) localStorage.setItem("tidewell.account.v1", JSON.stringify({ token }));
    sessionStorage.setItem("seeded", "1");
  }, token);
  await openMore(page);
  await expect(page.locator(".page .group .muted")).toHaveText(email);
  await request.post("/api/v1/account/logout", { headers: { Authorization: `Account ${token}` } });
  // The section fetches the profile again when shown.
  await page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name: "Events" }).click();
  await page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name: "More" }).click();
  await expect(page.locator(".page .group").getByRole("button", { name: "Sign in" })).toBeVisible();
});

test("the sheet's fields and actions stand apart by the sheet's own gap", async ({ page }) => {
  await openSheet(page);
  await sheet(page).getByRole("tab", { name: "Create account" }).click();
  const gap = Number.parseFloat(await sheet(page).evaluate((el) => getComputedStyle(el).rowGap));
  expect(gap).toBeGreaterThan(0);
  const parts = [".seg", ".field", ".field-row", ".field >> nth=-1", ".footnote", ".status-room", ".sheet-actions"];
  const boxes = [];
  for (const part of parts) boxes.push((await sheet(page).locator(part).first().boundingBox())!);
  for (let i = 1; i < boxes.length; i++) expect(boxes[i]!.y - (boxes[i - 1]!.y + boxes[i - 1]!.height), parts[i]).toBeCloseTo(gap, 0);
});
