/**
 * The style sheet, checked by computed style and box geometry (never by pixels
 * of text). Settings go through the settings store, so the root attributes
 * come from the shell as they do for the user.
 */
import type { Page } from "@playwright/test";
import { PNG } from "pngjs";
import type { AppSettings } from "../../web/settings/appSettings";
import { expect, test } from "./fixtures";

const settle = async (page: Page, patch: Partial<AppSettings> = {}) => {
  await page.goto("/");
  await page.evaluate((patch) => window.tidewellTest!.updateSettings(patch), patch);
};

/** A custom property (or any colour expression) as the browser resolves it. */
const resolved = (page: Page, expression: string) =>
  page.evaluate((expression) => {
    const probe = document.body.appendChild(document.createElement("div"));
    probe.style.color = expression;
    const value = getComputedStyle(probe).color;
    probe.remove();
    return value;
  }, expression);

const rgb = (hex: string) => {
  const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
  return `rgb(${r}, ${g}, ${b})`;
};

const background = (page: Page) => page.evaluate(() => getComputedStyle(document.body).backgroundColor);

test.describe("appearance", () => {
  test("a chosen appearance beats the system preference", async ({ page }) => {
    await page.emulateMedia({ colorScheme: "dark" });
    await settle(page, { appearance: "light" });
    expect(await background(page)).toBe(rgb("#FFFFFF"));

    await page.emulateMedia({ colorScheme: "light" });
    await page.evaluate(() => window.tidewellTest!.updateSettings({ appearance: "dark" }));
    expect(await background(page)).toBe(rgb("#000000"));
    expect(await page.evaluate(() => getComputedStyle(document.documentElement).colorScheme)).toBe("dark");
  });

  test("date fields take the chosen appearance, not the system's", async ({ page }) => {
    const dateScheme = () => page.locator('.jump input[type="date"]').evaluate((input) => getComputedStyle(input).colorScheme);
    await page.emulateMedia({ colorScheme: "dark" });
    await settle(page, { appearance: "light" });
    expect(await dateScheme()).toBe("light");
    await page.emulateMedia({ colorScheme: "light" });
    await page.evaluate(() => window.tidewellTest!.updateSettings({ appearance: "dark" }));
    expect(await dateScheme()).toBe("dark");
  });

  test("without a choice the page follows the system preference live", async ({ page }) => {
    await settle(page, { appearance: "system" });
    expect(await background(page)).toBe(rgb("#FFFFFF"));
    await page.emulateMedia({ colorScheme: "dark" });
    expect(await background(page)).toBe(rgb("#000000"));
    await page.emulateMedia({ colorScheme: "light" });
    expect(await background(page)).toBe(rgb("#FFFFFF"));
  });
});

test.describe("accent", () => {
  const cases: [string, "light" | "dark", Partial<AppSettings>, { accent: string; onAccent: string }][] = [
    ["cn, light", "light", { region: "taiwan" }, { accent: "#A82A22", onAccent: "#FFFFFF" }],
    ["cn, dark by the system", "dark", { region: "mainland" }, { accent: "#EE8B82", onAccent: "#000000" }],
    ["cn, dark by choice", "light", { region: "japan", appearance: "dark" }, { accent: "#EE8B82", onAccent: "#000000" }],
    ["intl keeps the blue", "light", { region: "overseas" }, { accent: "#0B5BB5", onAccent: "#FFFFFF" }],
    ["intl, dark", "dark", { region: "overseas" }, { accent: "#6FB3F2", onAccent: "#000000" }],
    ["a theme replaces cn", "light", { region: "taiwan", theme: "almanac" }, { accent: "#B3261E", onAccent: "#FFFFFF" }],
    ["a theme in dark", "dark", { region: "korea", theme: "nightflight" }, { accent: "#5FD3E0", onAccent: "#000000" }],
    [
      "a theme, dark by choice",
      "light",
      { region: "overseas", theme: "inkwash", appearance: "dark" },
      { accent: "#D9A889", onAccent: "#000000" },
    ],
    [
      "a theme, light by choice under a dark system",
      "dark",
      { region: "taiwan", theme: "inkwash", appearance: "light" },
      { accent: "#8C5A3C", onAccent: "#FFFFFF" },
    ],
  ];
  for (const [name, scheme, patch, expected] of cases) {
    test(name, async ({ page }) => {
      await page.emulateMedia({ colorScheme: scheme });
      await settle(page, patch);
      expect(await resolved(page, "var(--accent-fill)")).toBe(rgb(expected.accent));
      expect(await resolved(page, "var(--accent-text)")).toBe(rgb(expected.accent));
      expect(await resolved(page, "var(--on-accent)")).toBe(rgb(expected.onAccent));
      expect(await page.locator(".tab.on").evaluate((tab) => getComputedStyle(tab).color)).toBe(rgb(expected.accent));
    });
  }

  test("under a dark theme the tokens it leaves alone keep the dark base values", async ({ page }) => {
    await page.emulateMedia({ colorScheme: "dark" });
    await settle(page, { theme: "almanac" });
    expect(await background(page)).toBe(rgb("#241A0C"));
    expect(await resolved(page, "var(--separator)")).toBe("rgba(84, 84, 88, 0.65)");
    expect(await resolved(page, "var(--auspicious)")).toBe(rgb("#5FC98A"));
  });
});

test.describe("a stored theme outside the list", () => {
  test.use({ storedSettings: { theme: "sepia" } });

  test("leaves no data-theme", async ({ page }) => {
    await page.goto("/");
    await expect(page.locator("html")).toHaveAttribute("data-region", /.+/);
    await expect(page.locator("html")).not.toHaveAttribute("data-theme");
  });
});

const box = async (page: Page, selector: string) => (await page.locator(selector).first().boundingBox())!;

test.describe("layout", () => {
  /** Gives the placeholder calendar its two parts, as the calendar screen lays them out. */
  const fillCalendar = (page: Page, detailHeight = 200) =>
    page.locator(".cal").evaluate((cal, detailHeight) => {
      // Boxes of known height in place of the calendar's own content.
      cal.replaceChildren();
      for (const [name, height] of [["cal-main", 200], ["cal-detail", detailHeight]] as const) {
        const part = cal.appendChild(document.createElement("div"));
        part.className = name;
        part.appendChild(document.createElement("div")).style.height = `${height}px`;
      }
    }, detailHeight);

  test("below 900 px the tab bar runs along the bottom and the calendar is one column", async ({ page }) => {
    await page.setViewportSize({ width: 899, height: 700 });
    await settle(page);
    await fillCalendar(page);
    const bar = await box(page, ".tabbar");
    expect(bar).toMatchObject({ x: 0, width: 899 });
    expect(bar.y + bar.height).toBe(700);
    const [main, detail] = [await box(page, ".cal-main"), await box(page, ".cal-detail")];
    expect(detail.y).toBeGreaterThanOrEqual(main.y + main.height);
  });

  test("from 900 px the tab bar is an 88 px left rail and the calendar two columns", async ({ page }) => {
    await page.setViewportSize({ width: 900, height: 700 });
    await settle(page);
    await fillCalendar(page);
    expect(await box(page, ".tabbar")).toMatchObject({ x: 0, y: 0, width: 88, height: 700 });
    expect((await box(page, ".content")).x).toBe(88);
    const [main, detail] = [await box(page, ".cal-main"), await box(page, ".cal-detail")];
    expect(detail.y).toBe(main.y);
    expect(detail.x).toBeGreaterThan(main.x + main.width);
  });

  test("a long day pane scrolls within the window, at the largest text size too", async ({ page }) => {
    await settle(page, { textSize: "extraLarge" });
    await fillCalendar(page, 3000);
    const detail = await box(page, ".cal-detail");
    const margin = 16 * 1.647;
    expect(detail.y).toBeCloseTo(margin, 0);
    expect(detail.y + detail.height).toBeCloseTo(760 - margin, 0);
  });

  for (const [width, placement] of [
    [699, "rises from the bottom with rounded top corners"],
    [700, "stands in the middle with all corners rounded"],
  ] as const) {
    test(`at ${width} px a sheet ${placement}`, async ({ page }) => {
      await page.setViewportSize({ width, height: 600 });
      await settle(page);
      await page.locator(".content").evaluate((content) => {
        const back = content.appendChild(document.createElement("div"));
        back.className = "sheet-back";
        const sheet = back.appendChild(document.createElement("div"));
        sheet.className = "sheet";
        sheet.style.height = "200px";
      });
      const sheet = await box(page, ".sheet");
      const corners = await page
        .locator(".sheet")
        .evaluate((el) => [getComputedStyle(el).borderTopLeftRadius, getComputedStyle(el).borderBottomRightRadius]);
      if (width < 700) {
        expect(sheet.y + sheet.height).toBe(600);
        expect(corners).toEqual(["20px", "0px"]);
      } else {
        expect(sheet.y).toBe(200);
        expect(corners).toEqual(["20px", "20px"]);
      }
      expect(sheet.width).toBe(Math.min(560, width));
      // The drop shadow is an image standing for a blurred box shadow; it looks the same.
      const differences = await shadowDifferences(page);
      expect(differences.worst).toBeLessThanOrEqual(16);
      expect(differences.over8).toBeLessThanOrEqual(60);
    });
  }
});

/**
 * How far the page's pixels move when the open sheet's shadow image gives way
 * to the blurred box shadow it was made from: the largest difference of any
 * colour channel, and how many channels differ by more than 8.
 */
async function shadowDifferences(page: Page) {
  const shot = async () => PNG.sync.read(await page.screenshot());
  const drawn = await shot();
  await page.locator(".sheet").evaluate((sheet) => {
    sheet.style.borderImage = "none";
    sheet.style.boxShadow = "0 0 0 0.5px var(--separator), 0 6px 24px #0000004d";
  });
  const reference = await shot();
  let worst = 0;
  let over8 = 0;
  drawn.data.forEach((value, i) => {
    const difference = Math.abs(value - reference.data[i]!);
    worst = Math.max(worst, difference);
    if (difference > 8) over8++;
  });
  return { worst, over8 };
}

test.describe("text size", () => {
  for (const [textSize, zoom] of [
    ["standard", "1"],
    ["large", "1.235"],
    ["extraLarge", "1.647"],
  ] as const) {
    test(`"${textSize}" zooms the main area by ${zoom} and leaves the tab bar alone`, async ({ page }) => {
      await settle(page);
      const tabHeight = (await box(page, ".tab")).height;
      await page.evaluate((textSize) => window.tidewellTest!.updateSettings({ textSize }), textSize);
      expect(await page.locator(".content").evaluate((el) => getComputedStyle(el).zoom)).toBe(zoom);
      expect(await page.locator(".tabbar").evaluate((el) => getComputedStyle(el).zoom)).toBe("1");
      expect((await box(page, ".tab")).height).toBe(tabHeight);
      expect(await page.locator(".tab-label").first().evaluate((el) => getComputedStyle(el).fontSize)).toBe("11px");
      // The wide window's rail stays 88 px too.
      await page.setViewportSize({ width: 1000, height: 700 });
      expect((await box(page, ".tabbar")).width).toBe(88);
    });
  }
});

test("keyboard focus shows a 2 px accent outline 2 px outside the element", async ({ page }) => {
  await settle(page, { region: "taiwan" });
  // Backwards from the page's start: the last tab, the tab bar following the main area.
  await page.keyboard.press("Shift+Tab");
  const outline = await page.evaluate(() => {
    const style = getComputedStyle(document.activeElement!);
    return [document.activeElement!.className, style.outlineStyle, style.outlineWidth, style.outlineColor, style.outlineOffset];
  });
  expect(outline).toEqual(["tab", "solid", "2px", rgb("#A82A22"), "2px"]);
});

test("keyboard focus rings in the wide day pane stay whole inside its scrolling edges", async ({ page }) => {
  await settle(page, { language: "en", region: "taiwan" });
  await page.locator(".grid .cell:not(.out)").nth(24).click();
  await page.keyboard.press("Enter"); // from the grid into the day pane
  const cut: string[] = [];
  for (let step = 0; step < 40; step++) {
    await page.keyboard.press("Tab");
    const ring = await page.evaluate(() => {
      const focused = document.activeElement as HTMLElement;
      const pane = document.querySelector(".cal-detail")!;
      if (!pane.contains(focused)) return null;
      const style = getComputedStyle(focused);
      const reach = parseFloat(style.outlineOffset) + parseFloat(style.outlineWidth);
      const box = focused.getBoundingClientRect();
      const edge = pane.getBoundingClientRect().left + pane.clientLeft;
      const inside = box.left - reach >= edge - 0.5 && box.right + reach <= edge + pane.clientWidth + 0.5;
      return { name: focused.className || focused.textContent!.trim(), inside };
    });
    if (!ring) break;
    if (!ring.inside) cut.push(ring.name);
  }
  expect(cut).toEqual([]);
});

test.describe("buttons", () => {
  /** Buttons on screen that still wear the engine's own face (its bevelled border). */
  const bareButtons = (page: Page) =>
    page.locator("button:visible").evaluateAll((buttons) =>
      buttons
        .filter((button) => getComputedStyle(button).borderTopStyle === "outset")
        .map((button) => button.className || button.textContent),
    );
  const tab = (page: Page, name: string) => page.getByRole("navigation", { name: "tabs" }).getByRole("button", { name });

  test("no button on the screens keeps the engine's own face", async ({ page }) => {
    await settle(page, { language: "en" });
    for (const view of ["Week", "Year", "Month"]) {
      await page.getByRole("tab", { name: view }).click();
      expect(await bareButtons(page), view).toEqual([]);
    }
    await tab(page, "Pick a Day").click();
    await page.locator(".pick-item").first().click();
    await page.locator(".pick-go").click();
    await expect(page.locator(".pick-row").first()).toBeVisible();
    expect(await bareButtons(page), "found days").toEqual([]);
    await tab(page, "More").click();
    expect(await bareButtons(page), "settings").toEqual([]);
    await page.getByRole("button", { name: "Sign in" }).click();
    expect(await bareButtons(page), "account").toEqual([]);
    await page.keyboard.press("Escape");
    await tab(page, "Events").click();
    await page.getByRole("button", { name: /New event/ }).click();
    expect(await bareButtons(page), "event editor").toEqual([]);
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: /New reminder/ }).click();
    expect(await bareButtons(page), "reminder editor").toEqual([]);
    await page.keyboard.press("Escape");
    await tab(page, "Calendar").click();
    await page.getByRole("button", { name: "Search" }).click();
    await page.keyboard.type("2026");
    expect(await bareButtons(page), "search").toEqual([]);
  });
});
