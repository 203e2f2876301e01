import { readFileSync } from "node:fs";
import type { Page } from "@playwright/test";
import { GOLDEN_TIME, goldenEvents, goldenReminders } from "../../web/account/archive/archive.fixture";
import type { ReminderRule } from "../../web/schedule/reminderRule";
import type { ScheduleEvent } from "../../web/schedule/scheduleEvent";
import { EVENTS_KEY, REMINDERS_KEY } from "../../web/schedule/stores";
import { SETTINGS_KEY } from "../../web/settings/appSettings";
import type { UiLanguage } from "../../web/words/languages";
import { translate } from "../../web/words/translate";
import { settingsFor } from "./calendarJourney";
import { installFakeHost, type FakeHostOptions } from "./fakeHost";
import { expect, test } from "./fixtures";

const PATH = "/home/user/My Files/潮井 備份.json";
const OPEN = "plugin:dialog|open";
const SAVE = "plugin:dialog|save";
const pickedFile = (content: string | readonly number[]): FakeHostOptions => ({
  answers: { [OPEN]: { value: PATH } },
  files: { [PATH]: content },
});

/** Puts records into storage before the page's first script runs (a fresh profile only). */
async function seed(page: Page, events: readonly ScheduleEvent[], reminders: readonly ReminderRule[]) {
  await page.addInitScript(
    (lists) => {
      for (const [key, text] of lists) if (localStorage.getItem(key) === null) localStorage.setItem(key, text);
    },
    [
      [EVENTS_KEY, JSON.stringify(events)],
      [REMINDERS_KEY, JSON.stringify(reminders)],
    ] as [string, string][],
  );
}

const storedLists = (page: Page) =>
  page.evaluate((keys) => keys.map((key) => JSON.parse(localStorage.getItem(key) ?? "[]") as unknown), [EVENTS_KEY, REMINDERS_KEY]);

async function openTransfer(page: Page, language: UiLanguage = "en") {
  const t = (key: Parameters<typeof translate>[1]) => translate(language, key);
  await page.goto("/");
  await page.locator(".tab", { hasText: t("Host.More") }).click();
  await page.getByRole("button", { name: t("SettingsStrings.privacy") }).click();
  await page.getByRole("button", { name: `${t("PrivacyStrings.dataExport")} / ${t("PrivacyStrings.dataImport")}` }).click();
  await expect(page.locator(".screen-title")).toHaveText(`${t("PrivacyStrings.dataExport")} / ${t("PrivacyStrings.dataImport")}`);
}

const status = (page: Page) => page.getByRole("status");
const previewRows = (page: Page) => page.locator(`.group[aria-label="What will happen"] .row:has(.footnote)`);

test.use({ storedSettings: settingsFor("en", "taiwan") });

test.describe("export", () => {
  test.use({ now: new Date(GOLDEN_TIME).toISOString(), hostBridge: { answers: { [SAVE]: { value: PATH } }, files: {} } });

  test("writes the golden text where the user chose and says how many items", async ({ page, host }) => {
    await seed(page, goldenEvents, goldenReminders);
    await openTransfer(page);
    await page.getByRole("button", { name: "Export", exact: true }).click();
    await expect(status(page)).toHaveText("✓ Export · 3 items");
    expect(await host!.callsOf(SAVE)).toEqual([
      { options: { defaultPath: "Tidewell-20250129.json", filters: [{ name: "JSON", extensions: ["json"] }] } },
    ]);
    const golden = readFileSync(new URL("../../web/account/archive/archive.golden.json", import.meta.url), "utf8").trimEnd();
    expect(Buffer.from((await host!.file(PATH))!).toString("utf8")).toBe(golden);
  });
});

test.describe("a refused write", () => {
  test.use({ hostBridge: { answers: { [SAVE]: { value: PATH }, "plugin:fs|write_text_file": { error: "forbidden path" } } } });

  test("the refusal says the file could not be written; nothing else is shown", async ({ page }) => {
    await openTransfer(page);
    await page.getByRole("button", { name: "Export", exact: true }).click();
    await expect(status(page)).toHaveText("The file could not be written; a file already there is unchanged. Check the folder and its free space, then try again.");
  });
});

// A record of every shape the stores hold; change times whole seconds, as a file keeps them.
const richEvents: ScheduleEvent[] = [
  { id: "A1", source: "local", title: "Weekly class", start: "2025-03-03", end: "2025-03-03", recurrence: "weekly", excludedDates: ["2025-03-10", "2025-03-17"], repeatUntil: "2025-06-30", category: "meeting", isAllDay: true, startMinutes: 540, endMinutes: 600, timeZoneID: "Asia/Taipei", alarmOffsetMinutes: 60, location: "Hall 2", url: "https://example.com/class", tagsRaw: "#study", colorToken: "teal", notes: "Bring\nthe book", _mtime: Date.UTC(2025, 1, 1, 8) },
  { id: "A2", source: "local", title: "Call with Lisbon", start: "2025-03-04", end: "2025-03-04", recurrence: "none", excludedDates: [], repeatUntil: null, category: "work", isAllDay: false, startMinutes: 1290, endMinutes: 1350, timeZoneID: "Europe/Lisbon", alarmOffsetMinutes: 10, location: null, url: null, tagsRaw: null, colorToken: null, notes: null, _mtime: Date.UTC(2025, 1, 2, 9, 30, 15) },
  { id: "A3", source: "local", title: "Nothing optional", start: "2025-03-05", end: "2025-03-06", recurrence: "none", excludedDates: [], repeatUntil: null, category: "personal", isAllDay: true, startMinutes: 540, endMinutes: 600, timeZoneID: "Asia/Taipei", alarmOffsetMinutes: null, location: null, url: null, tagsRaw: null, colorToken: null, notes: null, _mtime: Date.UTC(2025, 1, 3) },
  { id: "A4", source: "local", title: "𠀋𡈽 tea 🍵", start: "2025-03-07", end: "2025-03-07", recurrence: "none", excludedDates: [], repeatUntil: null, category: "personal", isAllDay: true, startMinutes: 540, endMinutes: 600, timeZoneID: "Asia/Taipei", alarmOffsetMinutes: null, location: "茶館", url: null, tagsRaw: null, colorToken: null, notes: null, _mtime: Date.UTC(2025, 1, 4) },
];
const richReminders: ReminderRule[] = [
  { id: "B1", kind: "lunarRecurring", title: "閏六月三十", usesLunarCalendar: true, lunarMonth: 6, lunarDay: 30, isLeapMonth: true, leapFallback: "skipYear", shortMonthFallback: "lastDayOfMonth", gregorianAnchor: null, leadDays: 3, triggerTimeMinutes: 480, isEnabled: true, _mtime: Date.UTC(2025, 1, 5) },
  { id: "B2", kind: "birthday", title: "Leap-day birthday", usesLunarCalendar: false, lunarMonth: null, lunarDay: null, isLeapMonth: false, leapFallback: "sameDayInNormalMonth", shortMonthFallback: "lastDayOfMonth", gregorianAnchor: "2024-02-29", leadDays: 0, triggerTimeMinutes: 540, isEnabled: false, _mtime: Date.UTC(2025, 1, 6) },
  { id: "B3", kind: "countdown", title: "Trip", usesLunarCalendar: false, lunarMonth: 1, lunarDay: 1, isLeapMonth: false, leapFallback: "sameDayInNormalMonth", shortMonthFallback: "lastDayOfMonth", gregorianAnchor: "2025-04-20", leadDays: 7, triggerTimeMinutes: 600, isEnabled: true, _mtime: Date.UTC(2025, 1, 7) },
];

test.describe("round trip", () => {
  test.use({ hostBridge: { answers: { [SAVE]: { value: PATH } }, files: {} } });

  test("a file exported here imports into a fresh profile as the same records, and a second import keeps them", async ({ page, host, browser, now }) => {
    await seed(page, richEvents, richReminders);
    await openTransfer(page);
    await page.getByRole("button", { name: "Export", exact: true }).click();
    await expect(status(page)).toHaveText("✓ Export · 7 items");
    const bytes = (await host!.file(PATH))!;
    const original = await storedLists(page);

    const context = await browser.newContext({ baseURL: new URL(page.url()).origin, locale: "en-US", timezoneId: "Asia/Taipei" });
    const fresh = await context.newPage();
    await fresh.clock.setFixedTime(now);
    await fresh.addInitScript(([key, settings]) => localStorage.setItem(key!, settings!), [SETTINGS_KEY, JSON.stringify(settingsFor("en", "taiwan"))]);
    await installFakeHost(fresh, pickedFile(bytes));
    await openTransfer(fresh);
    await expect(fresh.locator(".group .row .footnote").first()).toHaveText("0 items");

    await fresh.getByRole("button", { name: "Choose a file" }).click();
    await expect(previewRows(fresh)).toHaveText(["Added7 items"]);
    await fresh.getByRole("button", { name: "Import", exact: true }).click();
    await expect(status(fresh)).toHaveText("✓ Import · 7 items");
    // The counts on the page follow the stores at once.
    await expect(fresh.locator(".group").first().locator(".footnote")).toHaveText(["4 items", "3 items"]);
    expect(await storedLists(fresh)).toEqual(original);

    await fresh.getByRole("button", { name: "Choose a file" }).click();
    await expect(previewRows(fresh)).toHaveText(["Kept the version here7 items"]);
    await fresh.getByRole("button", { name: "Import", exact: true }).click();
    await expect(status(fresh)).toHaveText("✓ Import · 0 items");
    expect(await storedLists(fresh)).toEqual(original);
    await context.close();
  });
});

test.describe("plan before change", () => {
  const newer = { ...richEvents[2]!, title: "Changed elsewhere", excludedDates: null, _mtime: undefined };
  const file = JSON.stringify({
    formatVersion: 1,
    exportedAt: "2025-03-01T00:00:00Z",
    events: [
      { ...richEvents[0], excludedDates: "2025-03-10", updatedAt: "2025-02-01T08:00:00Z" },
      { ...newer, updatedAt: "2025-03-01T00:00:00Z" },
      { ...newer, id: "NEW-1", updatedAt: null },
      { id: "broken" },
    ],
    reminders: [],
  });
  test.use({ hostBridge: pickedFile(file) });

  test("the pick shows what will happen and changes nothing; Dismiss drops it", async ({ page }) => {
    await seed(page, richEvents, richReminders);
    await openTransfer(page);
    const before = await storedLists(page);
    await page.getByRole("button", { name: "Choose a file" }).click();
    await expect(previewRows(page)).toHaveText(["Added1 item", "Updated1 item", "Kept the version here1 item"]);
    await expect(page.getByText("1 entries in this file cannot be read and will be skipped.")).toBeVisible();
    expect(await storedLists(page)).toEqual(before);
    await page.locator(".sheet-actions").scrollIntoViewIfNeeded();
    await page.screenshot({ path: test.info().outputPath("transfer.png") });
    await page.getByRole("button", { name: "Dismiss" }).click();
    await expect(previewRows(page)).toHaveCount(0);
    expect(await storedLists(page)).toEqual(before);
  });
});

const validEvent = { ...goldenEvents[0], updatedAt: null, excludedDates: null };
const archiveWith = (formatVersion: unknown, events: unknown[]) =>
  JSON.stringify({ formatVersion, exportedAt: "2025-03-01T00:00:00Z", events, reminders: [] });
const MALFORMED: [string, string | number[], "notReadable" | "newerFormat" | "empty" | "tooManyEntries"][] = [
  ["truncated JSON", archiveWith(1, [validEvent]).slice(0, 60), "notReadable"],
  ["bytes that are not UTF-8", [0x7b, 0x22, 0xc3, 0x28, 0x22, 0x7d], "notReadable"],
  ["a newer format", archiveWith(2, [validEvent]), "newerFormat"],
  ["only invalid entries", archiveWith(1, [{ id: "x" }, 3]), "empty"],
  ["too many entries", archiveWith(1, Array.from({ length: 5001 }, () => 0)), "tooManyEntries"],
];

for (const language of ["en", "zh-Hant"] as const) {
  for (const [name, content, kind] of MALFORMED) {
    test.describe(`${name} in ${language}`, () => {
      test.use({ hostBridge: pickedFile(content), storedSettings: settingsFor(language, "taiwan") });

      test("shows its message and changes nothing", async ({ page }) => {
        await seed(page, richEvents, []);
        await openTransfer(page, language);
        const before = await storedLists(page);
        await page.getByRole("button", { name: translate(language, "DataTransferStrings.pickFile") }).click();
        await expect(status(page)).toHaveText(translate(language, `DataTransferStrings.error.${kind}`));
        await expect(page.locator(".sheet-actions")).toHaveCount(0);
        expect(await storedLists(page)).toEqual(before);
      });
    });
  }
}

test.describe("cancelled dialogs", () => {
  test.use({ hostBridge: { files: {} } });

  test("show no status and no plan", async ({ page, host }) => {
    await openTransfer(page);
    await page.getByRole("button", { name: "Export", exact: true }).click();
    await expect.poll(() => host!.callsOf(SAVE)).toHaveLength(1);
    await expect(page.getByRole("button", { name: "Export", exact: true })).toBeEnabled();
    await page.getByRole("button", { name: "Choose a file" }).click();
    await expect.poll(() => host!.callsOf(OPEN)).toEqual([
      { options: { multiple: false, directory: false, filters: [{ name: "JSON", extensions: ["json"] }] } },
    ]);
    await expect(page.getByRole("button", { name: "Choose a file" })).toBeEnabled();
    await expect(status(page)).toHaveCount(0);
    await expect(page.locator(".sheet-actions")).toHaveCount(0);
    expect((await host!.calls()).filter((call) => call.command.startsWith("plugin:fs|"))).toEqual([]);
  });
});

test.describe("a refused file call", () => {
  test.use({ hostBridge: { answers: { [OPEN]: { value: PATH }, "plugin:fs|read_text_file": { error: "forbidden path" } }, files: { [PATH]: "{}" } } });

  test("reads as cannot read right now", async ({ page }) => {
    await openTransfer(page);
    await page.getByRole("button", { name: "Choose a file" }).click();
    await expect(status(page)).toHaveText("Cannot read right now");
  });
});
