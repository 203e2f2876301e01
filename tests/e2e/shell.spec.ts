import { expect, test } from "@playwright/test";

test("the built page loads and mounts the front end", async ({ page }) => {
  const errors: string[] = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto("/");
  await expect(page).toHaveTitle("Tidewell");
  await expect(page.locator("#root > *")).not.toHaveCount(0);
  expect(errors).toEqual([]);
});
