import type { Page } from "@playwright/test";
import { citySunTimes, findCity } from "../../web/astronomy/cities";
import { moonOfDay, nextPrincipalPhases } from "../../web/astronomy/moonOfDay";
import type { DayKey } from "../../web/calendar-core/dayKey";
import { translate } from "../../web/words/translate";
import { moonAgeLine, moonShortDate } from "../../web/screens/sky/skyText";
import { jumpTo, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";

const ZONE = "Asia/Taipei";
const pad2 = (n: number) => String(n).padStart(2, "0");
const hhmm = (minutes: number) => `${pad2(Math.floor(minutes / 60))}:${pad2(minutes % 60)}`;

/** The card's texts for Taipei, built here from the astronomy, on a 24-hour system in English. */
function expectedCard(day: DayKey) {
  const moon = moonOfDay(day, ZONE);
  const sun = citySunTimes(findCity("taipei")!, day);
  if (sun.polarState !== "normal") throw new Error("Taipei always has a sunrise");
  return {
    shape: translate("en", `MoonStrings.shapeName.${moon.shape}`),
    age: moonAgeLine("en", moon),
    sun: `Sunrise ${hhmm(sun.sunrise)}   Sunset ${hhmm(sun.sunset)}`,
    daylight: `Daylight ${Math.floor(sun.daylightMinutes / 60)} h ${sun.daylightMinutes % 60} m`,
    next: nextPrincipalPhases(day, ZONE).map(
      ({ phase, date }) => `${translate("en", `MoonStrings.phaseName.${phase}`)} ${moonShortDate("en", date)}`,
    ),
  };
}

const card = (page: Page) => page.locator(".detail .sky");
const sheet = (page: Page) => page.getByRole("dialog");

async function showDay(page: Page, day: string) {
  await jumpTo(page, day);
  await expect(page.locator(".detail .day-number")).toHaveText(String(Number(day.slice(8))));
}

test.use({ now: "2024-01-05T10:00:00+08:00", storedSettings: settingsFor("en", "taiwan"), timezoneId: ZONE });

test.describe("on a 24-hour system", () => {
  test.use({ locale: "en-GB" });

  test("the sky card shows the moon, Taipei's sun and the next phases of each day", async ({ page }) => {
    await page.goto("/");
    for (const day of ["2024-01-11", "2024-01-25", "2024-01-26", "2024-06-21", "2024-12-21"] as const) {
      await showDay(page, day);
      const want = expectedCard(day);
      await expect(card(page).locator(".block-title")).toHaveText("Sky");
      await expect(card(page).locator(".sky-shape")).toHaveText(want.shape);
      await expect(card(page).locator("> .footnote").first()).toHaveText(want.age);
      await expect(card(page).locator(".sky-place")).toHaveText("📍 Taipei");
      await expect(card(page).locator(".sky-sun")).toHaveText(want.sun);
      await expect(card(page).locator(".sky-sun + .footnote")).toHaveText(want.daylight);
      await expect(card(page).locator(".sky-next > li")).toHaveText(want.next);
    }
    // Fixed points, so the test does not only agree with itself.
    await showDay(page, "2024-06-21");
    await expect(card(page).locator(".sky-sun")).toHaveText("Sunrise 05:05   Sunset 18:46");
    await expect(card(page).locator(".sky-sun + .footnote")).toHaveText("Daylight 13 h 41 m");
    await showDay(page, "2024-01-26");
    await expect(card(page).locator(".sky-shape")).toHaveText("Full moon");
    await expect(card(page).locator("> .footnote").first()).toHaveText("Age 15.2d · 100% lit");
    await showDay(page, "2024-01-25");
    await expect(card(page).locator(".sky-shape")).toHaveText("Waxing gibbous");
  });

  test("a picked city is kept; added cities reach the limit and a chip removes one", async ({ page }) => {
    await page.goto("/");
    await showDay(page, "2024-06-21");
    await card(page).getByRole("button", { name: "Pick a city" }).click();
    await expect(sheet(page).locator(".search-row").first()).toHaveText("Taipei");
    await sheet(page).getByRole("button", { name: "London", exact: true }).click();
    await expect(sheet(page)).toHaveCount(0);
    await expect(card(page).locator(".sky-place")).toHaveText("📍 London");
    await page.reload();
    await showDay(page, "2024-06-21");
    await expect(card(page).locator(".sky-place")).toHaveText("📍 London");

    const opener = card(page).getByRole("button", { name: "Multi-city sunrise & sunset ›" });
    await opener.click();
    const sunSheet = sheet(page);
    await expect(sunSheet.locator(".footnote")).toHaveText("No cities added yet");
    for (const city of ["Taipei", "Tokyo", "Seoul", "Paris", "Berlin", "Madrid", "Lisbon", "Toronto", "Singapore"]) {
      await sunSheet.getByRole("button", { name: "＋ Add city" }).click();
      const picker = page.getByRole("dialog", { name: "Pick a city" });
      await expect(picker.getByRole("button", { name: "London Added" })).toBeDisabled();
      await picker.getByRole("button", { name: city, exact: true }).click();
      await expect(picker).toHaveCount(0);
    }
    await expect(sunSheet.locator(".sky-city b")).toHaveCount(10);
    await expect(sunSheet.getByText("You can add up to 9 cities — that is the limit")).toBeVisible();
    await expect(sunSheet.getByRole("button", { name: "＋ Add city" })).toHaveCount(0);
    // Tags compare with the device's clock (Taipei): London is 7 hours behind on that day.
    await expect(sunSheet.locator(".sky-city").filter({ hasText: "London" })).toContainText("Local time \u2212" + "7 h");
    await expect(sunSheet.locator(".sky-city").filter({ hasText: "Taipei" })).not.toContainText("Local time");
    await sunSheet.getByRole("button", { name: "Paris ✕" }).click();
    await expect(sunSheet.locator(".sky-city b")).toHaveCount(9);
    await expect(sunSheet.getByRole("button", { name: "＋ Add city" })).toBeVisible();

    // A click inside keeps the sheet; Escape closes the topmost sheet only, then the next, and focus goes home.
    await sunSheet.locator(".group-title").first().click();
    await expect(sunSheet).toBeVisible();
    await sunSheet.getByRole("button", { name: "＋ Add city" }).click();
    await expect(page.getByRole("dialog")).toHaveCount(2);
    await page.keyboard.press("Escape");
    await expect(page.getByRole("dialog")).toHaveCount(1);
    await expect(page.getByRole("dialog")).toHaveAccessibleName("Multi-city sunrise & sunset");
    await page.keyboard.press("Escape");
    await expect(page.getByRole("dialog")).toHaveCount(0);
    await expect(opener).toBeFocused();
  });

  test("the moon forecast lists the fourteen days after the day, fewer at the end of 2100", async ({ page }) => {
    await page.goto("/");
    await showDay(page, "2024-06-21");
    await card(page).getByRole("button", { name: "Coming days ›" }).click();
    const days = sheet(page).locator(".sky-city");
    await expect(days).toHaveCount(14);
    await expect(days.first().locator("b")).toHaveText("06-22");
    await expect(days.last().locator("b")).toHaveText("07-05");
    await sheet(page).getByRole("button", { name: "Dismiss" }).click();
    await showDay(page, "2100-12-25");
    await card(page).getByRole("button", { name: "Coming days ›" }).click();
    await expect(days).toHaveCount(6);
    await expect(days.last().locator("b")).toHaveText("12-31");
  });
});

test.describe("on a 12-hour system", () => {
  test.use({ locale: "en-US" });

  test("clock times are written with AM and PM", async ({ page }) => {
    await page.goto("/");
    await showDay(page, "2024-06-21");
    await expect(card(page).locator(".sky-sun")).toHaveText("Sunrise 5:05 AM   Sunset 6:46 PM");
  });
});
