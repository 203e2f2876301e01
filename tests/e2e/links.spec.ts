import { HOLIDAY_SOURCE_HOSTS } from "../../web/screens/links/hostLinks";
import { MARCH_1_2025, jumpTo, settingsFor } from "./calendarJourney";
import { expect, test } from "./fixtures";

test.use({ now: MARCH_1_2025, storedSettings: settingsFor("en", "mainland") });

const OPEN_URL = "plugin:opener|open_url";

async function openSourceOf(page: import("@playwright/test").Page) {
  await page.goto("/");
  await jumpTo(page, "2026-02-14");
  await page.locator(".detail button.holiday-src").click();
}

test.describe("inside the desktop host", () => {
  test.use({ hostBridge: {} });

  test("a holiday's source link goes to the host's opener", async ({ page, host }) => {
    await openSourceOf(page);
    await expect.poll(() => host!.callsOf(OPEN_URL)).toHaveLength(1);
    const [call] = (await host!.callsOf(OPEN_URL)) as { url: string }[];
    expect(new URL(call!.url)).toMatchObject({ protocol: "https:", host: HOLIDAY_SOURCE_HOSTS.CN });
  });
});

test.describe("when the opener refuses", () => {
  test.use({ hostBridge: { answers: { [OPEN_URL]: { error: "Not allowed to open url" } } } });

  test("nothing opens and nothing is shown", async ({ page, host }) => {
    const errors: string[] = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await openSourceOf(page);
    await expect.poll(() => host!.callsOf(OPEN_URL)).toHaveLength(1);
    await expect(page.locator(".detail .holiday-note")).toHaveText(/^Make-up workday/);
    expect(errors).toEqual([]);
  });
});
