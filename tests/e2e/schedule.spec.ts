// The schedule tab: events and reminders created, changed and deleted through the editors.
import type { Locator, Page } from "@playwright/test";
import { addDays } from "../../web/calendar-core/dayKey";
import type { ReminderRule } from "../../web/schedule/reminderRule";
import type { ScheduleEvent } from "../../web/schedule/scheduleEvent";
import { translate } from "../../web/words/translate";
import { expect, test } from "./fixtures";
import {
  EVENTS_KEY,
  REMINDERS_KEY,
  SCHEDULE_NOW,
  allowWrites,
  day,
  en,
  issues,
  oneOff,
  openSchedule,
  refuseWrites,
  rowTexts,
  rows,
  rule,
  scheduleSettings,
  sheet,
  storeRecords,
  stored,
} from "./scheduleJourney";

test.use({ now: SCHEDULE_NOW, storedSettings: scheduleSettings() });

/** Presses Tab until `target` has the focus (date and time inputs take a Tab per part). */
async function tabTo(page: Page, target: Locator, key = "Tab"): Promise<void> {
  for (let i = 0; i < 20 && !(await target.evaluate((e) => e === document.activeElement)); i++) await page.keyboard.press(key);
  await expect(target).toBeFocused();
}

const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });
/** The control of the field whose label reads `name` (a select's name also holds its chosen option). */
const field = (page: Page, name: string) =>
  sheet(page)
    .locator("label.field, label.check")
    .filter({ has: page.locator(":scope > span").getByText(name, { exact: true }) })
    .locator("input, select, textarea")
    .first();
const openRow = (page: Page, title: string, date: string) => rows(page).filter({ hasText: title }).filter({ hasText: date }).click();

test.describe("events", () => {
  test("a weekly event by keyboard alone: saved, edited, and deleted by occurrence, from an occurrence and whole", async ({ page }) => {
    await openSchedule(page);
    await button(page, `＋ ${en("ScheduleStrings.newEvent")}`).focus();
    await page.keyboard.press("Enter");
    await expect(sheet(page)).toHaveAccessibleName(en("ScheduleStrings.editTitleNew"));
    // A new event offers no Delete.
    await expect(button(page, en("ScheduleStrings.delete"))).toHaveCount(0);
    await expect(field(page, en("ScheduleStrings.fieldTitle"))).toBeFocused();
    await page.keyboard.type("Standup");
    const [startDay, endDay] = await sheet(page).locator('input[type="date"]').all();
    await tabTo(page, startDay!);
    await page.keyboard.type("03032025");
    await expect(endDay!).toHaveValue("2025-03-03");
    const [startTime, endTime] = await sheet(page).locator('input[type="time"]').all();
    await tabTo(page, startTime!);
    await page.keyboard.type("1030AM");
    await tabTo(page, endTime!);
    await page.keyboard.type("0900AM");
    await tabTo(page, field(page, en("ScheduleStrings.fieldRecurrence")));
    await page.keyboard.press("w");
    // Enter in a one-line field saves (a time input's own Enter may open its picker instead).
    await tabTo(page, field(page, en("ScheduleStrings.fieldTitle")), "Shift+Tab");
    await page.keyboard.press("Enter");

    await expect(sheet(page)).toHaveCount(0);
    const weeks = ["2025-03-03", "2025-03-10", "2025-03-17", "2025-03-24", "2025-03-31"] as const;
    await expect.poll(() => rowTexts(page)).toEqual(weeks.map((d) => `Standup | ${day(d)}`));
    await expect(rows(page).first()).toContainText(`10:30 · ${en("ScheduleStrings.recurrenceName.weekly")} · ${en("ScheduleStrings.categoryName.personal")}`);
    const [saved] = await stored<ScheduleEvent>(page, EVENTS_KEY);
    expect(saved).toMatchObject({ start: "2025-03-03", end: "2025-03-03", startMinutes: 630, endMinutes: 690, recurrence: "weekly", timeZoneID: "Asia/Taipei" });

    await openRow(page, "Standup", day("2025-03-10"));
    await expect(sheet(page)).toHaveAccessibleName(en("ScheduleStrings.editTitleEdit"));
    await field(page, en("ScheduleStrings.fieldTitle")).fill("Stand-up");
    await page.keyboard.press("Enter");
    expect((await stored<ScheduleEvent>(page, EVENTS_KEY)).map((e) => [e.id, e.title])).toEqual([[saved!.id, "Stand-up"]]);

    const deleteAt = async (date: string, mode: Parameters<typeof en>[0]) => {
      await openRow(page, "Stand-up", day(date as never));
      await button(page, en("ScheduleStrings.delete")).click();
      await expect(button(page, en("ScheduleStrings.cancel"))).toBeFocused();
      await button(page, en(mode)).click();
      await expect(sheet(page)).toHaveCount(0);
    };
    await deleteAt("2025-03-17", "ScheduleStrings.deleteOnlyThis");
    await expect.poll(() => rowTexts(page)).toEqual(["2025-03-03", "2025-03-10", "2025-03-24", "2025-03-31"].map((d) => `Stand-up | ${day(d as never)}`));
    await deleteAt("2025-03-24", "ScheduleStrings.deleteThisAndFollowing");
    await expect.poll(() => rowTexts(page)).toEqual(["2025-03-03", "2025-03-10"].map((d) => `Stand-up | ${day(d as never)}`));
    expect((await stored<ScheduleEvent>(page, EVENTS_KEY))[0]).toMatchObject({ repeatUntil: "2025-03-23", excludedDates: ["2025-03-17"] });
    await deleteAt("2025-03-03", "ScheduleStrings.deleteThisAndFollowing");
    await expect(page.locator(".empty")).toHaveText(en("ScheduleStrings.emptyTitle"));
    expect(await stored(page, EVENTS_KEY)).toEqual([]);
  });

  test("a one-off event offers only Delete", async ({ page }) => {
    await storeRecords(page, { events: [oneOff()] });
    await openSchedule(page);
    await openRow(page, "Dentist", day("2025-03-05"));
    await button(page, en("ScheduleStrings.delete")).click();
    const confirm = sheet(page).locator(".confirm");
    await expect(confirm.getByRole("button")).toHaveText([en("ScheduleStrings.delete"), en("ScheduleStrings.cancel")]);
    await expect(confirm).toContainText(en("ScheduleStrings.deleteBody"));
  });
});

test.describe("the New-event sheet drawn while the pointer rests on its button", () => {
  test("is neither seen nor heard until the click opens it with the focus in its title, and saves its event", async ({ page }) => {
    await openSchedule(page);
    const newEvent = button(page, `＋ ${en("ScheduleStrings.newEvent")}`);
    await newEvent.hover();
    const back = page.locator(".sheet-back");
    await expect(back).toHaveClass("sheet-back sheet-standby");
    await expect(back).toBeHidden();
    await expect(page.getByRole("dialog", { includeHidden: true })).toHaveCount(0);
    await expect(page.getByRole("textbox")).toHaveCount(0);

    await newEvent.click();
    await expect(back).toBeVisible();
    await expect(sheet(page)).toHaveAccessibleName(en("ScheduleStrings.editTitleNew"));
    await expect(field(page, en("ScheduleStrings.fieldTitle"))).toBeFocused();
    await page.keyboard.type("Drawn ahead");
    await page.keyboard.press("Enter");
    await expect(back).toHaveCount(0);
    await expect(newEvent).toBeFocused();
    expect((await stored<ScheduleEvent>(page, EVENTS_KEY)).map((event) => event.title)).toEqual(["Drawn ahead"]);
  });
});

test.describe("the Events screen drawn while the pointer rests on its tab", () => {
  test("is neither seen nor heard until the click shows it, then is the usual screen with what was saved meanwhile", async ({ page }) => {
    await storeRecords(page, { events: [oneOff()] });
    await page.goto("/");
    const tabs = page.getByRole("navigation", { name: "tabs" });
    const eventsTab = tabs.getByRole("button", { name: en("Host.Events") });
    const standby = page.locator("main.tab-standby");
    // Drawn on a rest once the page's first seconds are over (the screen drawn ahead once): the pointer moves on
    // the tab, a pixel either way, until it is.
    let nudge = 0;
    await expect(async () => {
      await eventsTab.hover({ position: { x: 10 + (nudge++ % 2), y: 10 } });
      await expect(standby.locator(".sched-head")).toHaveCount(1, { timeout: 1000 });
    }).toPass({ timeout: 20_000 });
    await expect(standby).toHaveAttribute("aria-hidden", "true");
    await expect(standby).toHaveAttribute("inert", "");
    // Out of sight: laid out in the main area's place but clipped away whole, so the pointer finds the calendar there.
    expect(
      await standby.evaluate((main) => {
        const box = main.getBoundingClientRect();
        const hit = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
        return { clip: getComputedStyle(main).clipPath, hit: main.contains(hit), calendar: !!hit?.closest(".cal") };
      }),
    ).toEqual({ clip: "inset(50%)", hit: false, calendar: true });
    // Unheard: one main area, the calendar's, which is still the current tab.
    await expect(page.getByRole("main")).toHaveCount(1);
    await expect(page.getByRole("heading", { name: en("ScheduleStrings.title") })).toHaveCount(0);
    await expect(tabs.getByRole("button", { name: en("Host.Calendar") })).toHaveAttribute("aria-current", "page");

    await page.evaluate(() => {
      const store = window.tidewellTest!.eventStore;
      store.set([...store.get(), { ...store.get()[0]!, id: "1A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9", title: "Saved meanwhile", start: "2025-03-06", end: "2025-03-06" }]);
    });
    const drawnAhead = await standby.elementHandle();
    await eventsTab.click();
    await expect(eventsTab).toHaveAttribute("aria-current", "page");
    await expect(eventsTab).toBeFocused();
    // The screen shown is the one drawn ahead, now the one main area, seen and heard.
    expect(await drawnAhead!.evaluate((main) => main.matches("main.content:not(.tab-standby):not([aria-hidden]):not([inert])"))).toBe(true);
    await expect(page.locator("main")).toHaveCount(1);
    await expect(page.getByRole("main").getByRole("heading", { name: en("ScheduleStrings.title") })).toBeVisible();
    await expect(page.getByRole("tab", { name: en("ScheduleStrings.filterName.all") })).toHaveAttribute("aria-selected", "true");
    expect(await rowTexts(page)).toEqual([`Dentist | ${day("2025-03-05")}`, `Saved meanwhile | ${day("2025-03-06")}`]);
    await expect(rows(page).first()).toBeInViewport();
    expect(await page.locator("main.content").evaluate((main) => main.scrollTop)).toBe(0);
  });
});

test.describe("a long list", () => {
  /**
   * One-off events a day apart from 2000-01-01, stored latest first, so the
   * list must order them; in the older short shape, which the store mends, so
   * 20,000 of them fit in local storage.
   */
  const manyEvents = (count: number) =>
    Array.from({ length: count }, (_, i) => {
      const start = addDays(count - 1 - i, "2000-01-01");
      return { id: `E${count - 1 - i}`, title: `Event ${count - 1 - i}`, start, end: start, recurrence: "none" };
    });
  const focusedPlaces = (page: Page) => page.evaluate(() => (window as unknown as { __places: string[] }).__places);

  test("20,000 events: the first rows at once, the last one at the end of the scroll, and the filters", async ({ page }) => {
    test.setTimeout(60_000);
    await storeRecords(page, { events: manyEvents(20_000), reminders: [rule({ title: "Birthday" })] });
    await openSchedule(page);
    await expect(rows(page).first()).toHaveText(/Event 0/);
    expect((await rowTexts(page)).slice(0, 3)).toEqual([0, 1, 2].map((i) => `Event ${i} | ${day(addDays(i, "2000-01-01"))}`));
    // Only the rows in view and a few around them are in the page; each tells its place in the whole list.
    expect(await rows(page).count()).toBeLessThan(100);
    await expect(page.locator(".sched-list > li[aria-posinset='1']")).toHaveAttribute("aria-setsize", "20001");

    await page.locator("main.content").evaluate((content) => content.scrollTo(0, content.scrollHeight));
    const last = rows(page).filter({ hasText: "Event 19999" });
    await expect(last).toBeInViewport();
    await expect(last).toContainText(day(addDays(19_999, "2000-01-01")));
    await expect(page.locator(".sched-list > li").last()).toHaveAttribute("aria-posinset", "20001");

    await page.getByRole("tab", { name: en("ScheduleStrings.filterName.reminders") }).click();
    await expect.poll(() => rowTexts(page)).toEqual([`Birthday | ${day("2025-03-15")}`]);
    await page.getByRole("tab", { name: en("ScheduleStrings.filterName.events") }).click();
    await page.locator("main.content").evaluate((content) => content.scrollTo(0, 0));
    await expect(rows(page).first()).toHaveText(/Event 0/);
    await expect(rows(page).filter({ hasText: "Birthday" })).toHaveCount(0);
    await expect(page.locator(".sched-list > li[aria-posinset='1']")).toHaveAttribute("aria-setsize", "20000");
  });

  test("Tab and Shift+Tab reach every row in order, far past the rows first drawn", async ({ page }) => {
    test.setTimeout(90_000);
    const count = 240;
    await storeRecords(page, { events: manyEvents(count) });
    await openSchedule(page);
    await page.getByRole("tab", { name: en("ScheduleStrings.filterName.all") }).focus();
    await page.evaluate(() => {
      const places: string[] = [];
      (window as unknown as { __places: string[] }).__places = places;
      document.addEventListener("focusin", (event) => {
        places.push((event.target as HTMLElement).closest("li")?.getAttribute("aria-posinset") ?? "outside");
      });
    });
    for (let i = 0; i < count; i++) await page.keyboard.press("Tab");
    expect(await focusedPlaces(page)).toEqual(Array.from({ length: count }, (_, i) => String(i + 1)));
    await expect(rows(page).filter({ hasText: `Event ${count - 1}` })).toBeFocused();
    await expect(rows(page).filter({ hasText: `Event ${count - 1}` })).toBeInViewport();

    for (let i = 0; i < 40; i++) await page.keyboard.press("Shift+Tab");
    expect((await focusedPlaces(page)).slice(count)).toEqual(Array.from({ length: 40 }, (_, i) => String(count - 1 - i)));
    // The focused row stays in the page while the list is scrolled far from it.
    await page.locator("main.content").evaluate((content) => content.scrollTo(0, 0));
    await expect(rows(page).filter({ hasText: `Event ${count - 41}` })).toBeFocused();
    await page.keyboard.press("Tab");
    await expect(rows(page).filter({ hasText: `Event ${count - 40}` })).toBeFocused();
  });
});

test.describe("reminders", () => {
  const newReminder = async (page: Page) => {
    await button(page, `＋ ${en("ScheduleStrings.newReminder")}`).click();
    await expect(sheet(page)).toHaveAccessibleName(en("ReminderStrings.editTitleNew"));
  };
  const preview = (page: Page) => sheet(page).locator(".preview li");

  test("a lunar birthday in a leap month on its 30th: the preview of each fallback, and a leap month that never comes", async ({ page }) => {
    await openSchedule(page);
    await newReminder(page);
    await field(page, en("ReminderStrings.fieldKind")).selectOption("birthday");
    await field(page, en("ReminderStrings.fieldTitle")).fill("Grandma");
    const [month, dayOfMonth] = await sheet(page).getByLabel(en("ReminderStrings.fieldLunarDate")).all();
    await month!.selectOption("6");
    await dayOfMonth!.selectOption("30");
    await sheet(page).getByLabel(en("ReminderStrings.leapCheckbox")).check();
    const fellBack = (d: string) => en("ReminderStrings.leapAbsentFallsBack", { d: day(d as never) });
    await expect(preview(page)).toHaveText([
      `2025 · ${day("2025-08-22")}（${en("ReminderStrings.shortMonthNote.lastDayOfMonth")}）`,
      `2026 · ${fellBack("2026-08-12")}`,
      `2027 · ${fellBack("2027-08-01")}`,
    ]);

    const choose = (group: Parameters<typeof en>[0], option: Parameters<typeof en>[0]) =>
      sheet(page).getByRole("group", { name: en(group) }).getByRole("radio", { name: en(option) }).check();
    await choose("ReminderStrings.leapFallbackTitle", "ReminderStrings.leapOption.skipYear");
    await expect(preview(page).nth(1)).toHaveText(`2026 · ${en("ReminderStrings.leapAbsentSkip")}`);
    await choose("ReminderStrings.shortMonthFallbackTitle", "ReminderStrings.shortMonthOption.skipYear");
    await expect(preview(page).first()).toHaveText(`2025 · ${en("ReminderStrings.skippedThatYear")}`);

    await month!.selectOption("12");
    await button(page, en("ReminderStrings.save")).click();
    await expect(issues(page)).toHaveText([en("ReminderStrings.issueMessage.noUpcomingDate")]);
    await expect(month!).toBeFocused();
    expect(await stored(page, REMINDERS_KEY)).toEqual([]);
  });

  test("a birthday switched to the Gregorian calendar shows an empty date field until a date is typed", async ({ page }) => {
    await openSchedule(page);
    await newReminder(page);
    await field(page, en("ReminderStrings.fieldKind")).selectOption("birthday");
    await field(page, en("ReminderStrings.fieldCalendar")).selectOption("gregorian");
    const date = field(page, en("ReminderStrings.fieldGregorianDate"));
    // The engine's stand-in for a missing date (today in grey, or "mm/dd/yyyy") is not drawn.
    await expect(date).toHaveValue("");
    await expect(date).toHaveCSS("color", "rgba(0, 0, 0, 0)");
    await date.fill("1960-05-04");
    await field(page, en("ReminderStrings.fieldTitle")).fill("Mum");
    await expect(date).not.toHaveCSS("color", "rgba(0, 0, 0, 0)");
    await button(page, en("ReminderStrings.save")).click();
    expect((await stored<ReminderRule>(page, REMINDERS_KEY))[0]).toMatchObject({ usesLunarCalendar: false, gregorianAnchor: "1960-05-04" });
  });

  test("without the lunar table a lunar reminder has no preview, saves, and lists undated last", async ({ page }) => {
    await page.route("**/lunar-*.json.gz", (route) => route.fulfill({ status: 503, body: "" }));
    await storeRecords(page, { events: [oneOff({ start: "2025-12-31", end: "2025-12-31" })] });
    await openSchedule(page);
    await newReminder(page);
    await field(page, en("ReminderStrings.fieldTitle")).fill("Ancestors");
    await expect(sheet(page).locator(".preview")).toHaveCount(0);
    await button(page, en("ReminderStrings.save")).click();
    await expect(sheet(page)).toHaveCount(0);
    await expect.poll(() => rowTexts(page)).toEqual([`Dentist | ${day("2025-12-31")}`, "Ancestors | —"]);
  });

  test("a countdown: the day it fires, its row, and a past one undated and last", async ({ page }) => {
    await storeRecords(page, { reminders: [rule({ id: "PAST", kind: "countdown", title: "Old exam", gregorianAnchor: "2025-02-01" })] });
    await openSchedule(page);
    await newReminder(page);
    await field(page, en("ReminderStrings.fieldKind")).selectOption("countdown");
    await field(page, en("ReminderStrings.fieldTitle")).fill("Exam");
    await field(page, en("ReminderStrings.fieldCountdownDate")).fill("2025-03-20");
    await field(page, en("ReminderStrings.fieldLeadDays")).selectOption("7");
    await expect(preview(page)).toHaveText([en("ReminderStrings.countdownFires", { d: day("2025-03-13") })]);
    await button(page, en("ReminderStrings.save")).click();
    await expect.poll(() => rowTexts(page)).toEqual([`Exam | ${day("2025-03-20")}`, "Old exam | —"]);
    expect((await stored<ReminderRule>(page, REMINDERS_KEY))[1]).toMatchObject({ usesLunarCalendar: false, leadDays: 7 });
  });
});

for (const language of ["en", "zh-Hant"] as const) {
  test.describe(`validation in ${language}`, () => {
    test.use({ storedSettings: scheduleSettings(language) });
    const t = (key: Parameters<typeof translate>[1], params?: Record<string, unknown>) => translate(language, key, params);
    const issue = (code: string) => t(`ReminderStrings.issueMessage.${code}` as never).replace("{ReminderRule.maxTitleLength}", "60");

    test("reminder issues show after Save, in order, and go as they are fixed", async ({ page }) => {
      await openSchedule(page, language);
      await button(page, `＋ ${t("ScheduleStrings.newReminder")}`).click();
      const kind = field(page, t("ReminderStrings.fieldKind"));
      const title = field(page, t("ReminderStrings.fieldTitle"));
      await kind.selectOption("birthday");
      await field(page, t("ReminderStrings.fieldCalendar")).selectOption("gregorian");
      const date = field(page, t("ReminderStrings.fieldGregorianDate"));
      await button(page, t("ReminderStrings.save")).click();
      await expect(issues(page)).toHaveText([issue("emptyTitle"), issue("missingDate")]);
      await expect(title).toBeFocused();
      await expect(title).toHaveAccessibleDescription(issue("emptyTitle"));
      await date.fill("1960-05-04");
      await expect(issues(page)).toHaveText([issue("emptyTitle")]);

      await title.fill("字".repeat(61));
      await expect(issues(page)).toHaveText([issue("titleTooLong")]);
      await expect(issues(page)).toContainText("60");
      await title.fill("Mum");
      await date.fill("1899-05-04");
      await expect(issues(page)).toHaveText([issue("outOfRange")]);

      await kind.selectOption("countdown");
      const target = field(page, t("ReminderStrings.fieldCountdownDate"));
      await target.fill("2025-03-02");
      await field(page, t("ReminderStrings.fieldLeadDays")).selectOption("3");
      await expect(issues(page)).toHaveText([issue("leadPassesToday")]);
      await target.fill("2025-03-01");
      await expect(issues(page)).toHaveText([issue("countdownNotInFuture")]);
      await button(page, t("ReminderStrings.save")).click();
      await expect(target).toBeFocused();
      expect(await stored(page, REMINDERS_KEY)).toEqual([]);
    });

    test("event issues: a title of spaces, then a start in 2101", async ({ page }) => {
      await openSchedule(page, language);
      await button(page, `＋ ${t("ScheduleStrings.newEvent")}`).click();
      const title = field(page, t("ScheduleStrings.fieldTitle"));
      await title.fill("   ");
      await title.press("Enter");
      await expect(issues(page)).toHaveText([t("ReminderStrings.issueMessage.emptyTitle")]);
      await expect(title).toBeFocused();
      await title.fill("Trip");
      const start = sheet(page).getByLabel(t("ScheduleStrings.startsAt"), { exact: true }).first();
      await start.fill("2101-01-01");
      await button(page, t("ScheduleStrings.save")).click();
      await expect(issues(page)).toHaveText([t("ReminderStrings.issueMessage.outOfRange")]);
      await expect(start).toBeFocused();
      expect(await stored(page, EVENTS_KEY)).toEqual([]);
    });
  });
}

test.describe("refused writes", () => {
  test("an event: the message, the sheet and the fields stay; allowed again, one Save stores once; likewise Delete", async ({ page }) => {
    await openSchedule(page);
    await button(page, `＋ ${en("ScheduleStrings.newEvent")}`).click();
    await field(page, en("ScheduleStrings.fieldTitle")).fill("Lunch");
    await field(page, en("ScheduleStrings.location")).fill("Canteen");
    await refuseWrites(page, EVENTS_KEY);
    await button(page, en("ScheduleStrings.save")).click();
    await expect(issues(page)).toHaveText([en("ScheduleStrings.saveFailed")]);
    await expect(field(page, en("ScheduleStrings.fieldTitle"))).toHaveValue("Lunch");
    await expect(field(page, en("ScheduleStrings.location"))).toHaveValue("Canteen");
    await allowWrites(page, EVENTS_KEY);
    await button(page, en("ScheduleStrings.save")).click();
    await expect(sheet(page)).toHaveCount(0);
    expect((await stored<ScheduleEvent>(page, EVENTS_KEY)).map((e) => e.title)).toEqual(["Lunch"]);

    await openRow(page, "Lunch", day("2025-03-01"));
    await refuseWrites(page, EVENTS_KEY);
    await button(page, en("ScheduleStrings.delete")).click();
    await sheet(page).locator(".confirm").getByRole("button", { name: en("ScheduleStrings.delete") }).click();
    await expect(issues(page)).toHaveText([en("ScheduleStrings.saveFailed")]);
    await expect(sheet(page)).toHaveCount(1);
    await allowWrites(page, EVENTS_KEY);
    await sheet(page).locator(".confirm").getByRole("button", { name: en("ScheduleStrings.delete") }).click();
    await expect(sheet(page)).toHaveCount(0);
    expect(await stored(page, EVENTS_KEY)).toEqual([]);
  });

  test("a reminder: the same for Save and Delete", async ({ page }) => {
    await openSchedule(page);
    await button(page, `＋ ${en("ScheduleStrings.newReminder")}`).click();
    await field(page, en("ReminderStrings.fieldKind")).selectOption("countdown");
    await field(page, en("ReminderStrings.fieldTitle")).fill("Exam");
    await field(page, en("ReminderStrings.fieldCountdownDate")).fill("2025-04-01");
    await refuseWrites(page, REMINDERS_KEY);
    await button(page, en("ReminderStrings.save")).click();
    await expect(issues(page)).toHaveText([en("ScheduleStrings.saveFailed")]);
    await expect(field(page, en("ReminderStrings.fieldTitle"))).toHaveValue("Exam");
    await allowWrites(page, REMINDERS_KEY);
    await button(page, en("ReminderStrings.save")).click();
    await expect(sheet(page)).toHaveCount(0);
    expect((await stored<ReminderRule>(page, REMINDERS_KEY)).map((r) => r.title)).toEqual(["Exam"]);

    await openRow(page, "Exam", day("2025-04-01"));
    await refuseWrites(page, REMINDERS_KEY);
    await button(page, en("ReminderStrings.delete")).click();
    await sheet(page).locator(".confirm").getByRole("button", { name: en("ReminderStrings.delete") }).click();
    await expect(issues(page)).toHaveText([en("ScheduleStrings.saveFailed")]);
    await allowWrites(page, REMINDERS_KEY);
    await sheet(page).locator(".confirm").getByRole("button", { name: en("ReminderStrings.delete") }).click();
    await expect(sheet(page)).toHaveCount(0);
    expect(await stored(page, REMINDERS_KEY)).toEqual([]);
  });
});

test.describe("the sheet frame", () => {
  test("Escape closes without saving and hands the focus back, but not while an input method composes", async ({ page }) => {
    await openSchedule(page);
    const opener = button(page, `＋ ${en("ScheduleStrings.newEvent")}`);
    await opener.click();
    const title = field(page, en("ScheduleStrings.fieldTitle"));
    await title.fill("Unsaved");

    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Input.imeSetComposition", { text: "ㄅ", selectionStart: 1, selectionEnd: 1 });
    await page.keyboard.press("Escape");
    await expect(sheet(page)).toHaveCount(1);
    await cdp.send("Input.insertText", { text: "" });

    await page.keyboard.press("Escape");
    await expect(sheet(page)).toHaveCount(0);
    await expect(opener).toBeFocused();
    expect(await stored(page, EVENTS_KEY)).toEqual([]);
  });

  test("the backdrop closes on a click, not on a drag from the title to it nor on a click inside", async ({ page }) => {
    await openSchedule(page);
    await button(page, `＋ ${en("ScheduleStrings.newEvent")}`).click();
    const titleBox = (await sheet(page).locator(".sheet-title").boundingBox())!;
    await page.mouse.move(titleBox.x + 2, titleBox.y + titleBox.height / 2);
    await page.mouse.down();
    await page.mouse.move(5, 5, { steps: 4 });
    await page.mouse.up();
    await expect(sheet(page)).toHaveCount(1);
    await sheet(page).locator(".sheet-title").click();
    await expect(sheet(page)).toHaveCount(1);
    await page.mouse.click(5, 5);
    await expect(sheet(page)).toHaveCount(0);
  });
});

test.describe("notification permission", () => {
  const birthday = rule({ title: "Birthday" });
  const silent = en("ReminderStrings.silentBadge");

  test("in a plain browser: the badge and the footnote, without a button", async ({ page }) => {
    await storeRecords(page, { reminders: [birthday] });
    await openSchedule(page);
    await expect(rows(page)).toContainText(`${en("ReminderStrings.kindName.birthday")} · ${silent}`);
    await expect(page.locator(".footnote")).toHaveText(en("ReminderStrings.savedButSilent"));
    await expect(button(page, en("ReminderStrings.openSettings"))).toHaveCount(0);
  });

  test.describe("a host that grants", () => {
    test.use({ hostBridge: {} });

    test("never shows the badge or the footnote, not even at first paint", async ({ page }) => {
      await storeRecords(page, { reminders: [birthday, rule({ id: "P", title: "Paused one", isEnabled: false })] });
      await page.addInitScript((texts) => {
        const seen: string[] = [];
        (window as unknown as { __seen: string[] }).__seen = seen;
        new MutationObserver(() => {
          const text = document.body?.textContent ?? "";
          for (const wanted of texts) if (text.includes(wanted) && !seen.includes(wanted)) seen.push(wanted);
        }).observe(document, { subtree: true, childList: true, characterData: true });
      }, [silent, en("ReminderStrings.savedButSilent")]);
      await openSchedule(page);
      await expect(rows(page).filter({ hasText: "Paused one" })).toContainText(
        `${en("ReminderStrings.kindName.birthday")} · ${en("ReminderStrings.pausedLine")}`,
      );
      await expect(rows(page).filter({ hasText: "Birthday" }).first().locator("small")).toHaveText(en("ReminderStrings.kindName.birthday"));
      expect(await page.evaluate(() => (window as unknown as { __seen: string[] }).__seen)).toEqual([]);
    });
  });

  test.describe("a host that refuses", () => {
    test.use({ hostBridge: { pagePermission: "denied" } });

    test("Open Settings asks the host and the footnote goes", async ({ page, host }) => {
      await storeRecords(page, { reminders: [birthday] });
      await openSchedule(page);
      await expect(rows(page)).toContainText(silent);
      await button(page, en("ReminderStrings.openSettings")).click();
      await expect(page.locator(".footnote")).toHaveCount(0);
      await expect(rows(page)).not.toContainText(silent);
      expect(await host!.callsOf("plugin:notification|request_permission")).toHaveLength(1);
    });

    test("saving a reminder asks once", async ({ page, host }) => {
      await storeRecords(page, { reminders: [birthday] });
      await openSchedule(page);
      await expect(button(page, en("ReminderStrings.openSettings"))).toBeVisible();
      await openRow(page, "Birthday", day("2025-03-15"));
      await field(page, en("ReminderStrings.fieldEnabled")).uncheck();
      await button(page, en("ReminderStrings.save")).click();
      await expect(sheet(page)).toHaveCount(0);
      await expect(rows(page)).toContainText(`${en("ReminderStrings.kindName.birthday")} · ${en("ReminderStrings.pausedLine")}`);
      expect(await host!.callsOf("plugin:notification|request_permission")).toHaveLength(1);
    });
  });
});
