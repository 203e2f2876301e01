import { writeFileSync } from "node:fs";
import type { Page } from "@playwright/test";
import jsQR from "jsqr";
import { PNG } from "pngjs";
import { MARCH_1_2025, jumpTo, settingsFor } from "./calendarJourney";
import type { FakeHost } from "./fakeHost";
import { expect, test } from "./fixtures";
import type { ShareDayContent } from "../../web/screens/share/shareDayImage";

const PAPER = [252, 250, 245];
const SAVED_PATH = "/home/user/Pictures/";

interface Image {
  readonly png: PNG;
  pixel(x: number, y: number): number[];
}

function readImage(bytes: number[]): Image {
  const png = PNG.sync.read(Buffer.from(bytes));
  return {
    png,
    pixel: (x, y) => [...png.data.subarray((y * png.width + x) * 4, (y * png.width + x) * 4 + 3)],
  };
}

const hex = (rgb: number[]) => "#" + rgb.map((v) => v.toString(16).padStart(2, "0")).join("");

/** The QR code's text, read from the footer's square at canvas x 792–1008 with its top at 3 × (H − 100). */
function decodeQr(image: Image): string | undefined {
  const logicalHeight = image.png.height / 3;
  const top = 3 * (logicalHeight - 100);
  const side = 3 * 72;
  const square = new Uint8ClampedArray(side * side * 4);
  for (let row = 0; row < side; row++) {
    const from = ((top + row) * image.png.width + 792) * 4;
    square.set(image.png.data.subarray(from, from + side * 4), row * side * 4);
  }
  return jsQR(square, side, side)?.data;
}

/** The widest run of exactly one colour along a row. */
function longestRun(image: Image, y: number, color: string): number {
  let best = 0;
  let run = 0;
  for (let x = 0; x < image.png.width; x++) {
    run = hex(image.pixel(x, y)) === color ? run + 1 : 0;
    best = Math.max(best, run);
  }
  return best;
}

async function savedImage(host: FakeHost): Promise<{ bytes: number[]; headers: Record<string, string> }> {
  const writes = (await host.calls()).filter((call) => call.command === "plugin:fs|write_file");
  expect(writes).toHaveLength(1);
  return { bytes: writes[0]!.args as number[], headers: writes[0]!.headers as Record<string, string> };
}

/** What the day page hands to the image, read back from the page itself. */
async function pageContent(page: Page, title: string, term: string): Promise<ShareDayContent> {
  const day = page.locator(".detail");
  const column = (i: number) => day.locator(".yiji-col").nth(i).locator(".terms > li");
  return {
    title,
    subtitle: (await day.locator("> .meta").textContent())!,
    lunar: (await day.locator(".facts > *").nth(1).textContent())!,
    term,
    yi: (await column(0).allTextContents()).slice(0, 6),
    ji: (await column(1).allTextContents()).slice(0, 6),
    date: "2025-04-04",
  };
}

const cases = [
  {
    name: "zh-Hant, light",
    settings: settingsFor("zh-Hant", "taiwan"),
    colorScheme: "light" as const,
    title: "4月4日",
    term: "清明",
    accent: null,
    shareButton: "分享這一天",
    site: "https://tidewell.app/zh-Hant/",
    savedLine: "已存成圖片：Tidewell-4月4日.png",
  },
  {
    name: "en, nightflight chosen dark",
    settings: settingsFor("en", "taiwan", { theme: "nightflight", appearance: "dark" }),
    colorScheme: "light" as const,
    title: "April 4",
    term: "Clear and Bright",
    accent: "#0e6e7a" as string | null,
    shareButton: "Share this day",
    site: "https://tidewell.app/en/",
    savedLine: "Saved as an image: Tidewell-April 4.png",
  },
  {
    name: "en, nightflight following a dark system",
    settings: settingsFor("en", "taiwan", { theme: "nightflight", appearance: "system" }),
    colorScheme: "dark" as const,
    title: "April 4",
    term: "Clear and Bright",
    accent: "#0e6e7a",
    shareButton: "Share this day",
    site: "https://tidewell.app/en/",
    savedLine: "Saved as an image: Tidewell-April 4.png",
  },
];

for (const c of cases) {
  test.describe(`the day image in ${c.name}`, () => {
    const fileName = `Tidewell-${c.title}.png`;
    test.use({
      now: MARCH_1_2025,
      storedSettings: c.settings,
      colorScheme: c.colorScheme,
      hostBridge: { answers: { "plugin:dialog|save": { value: SAVED_PATH + fileName } } },
    });

    test("is laid out on paper, scans to the site and is saved under its date", async ({ page, host }, testInfo) => {
      await page.goto("/");
      await jumpTo(page, "2025-04-04");
      await expect(page.locator(".detail .day-number")).toHaveText("4");
      await page.getByRole("button", { name: c.shareButton }).click();
      await expect(page.getByRole("status")).toHaveText(c.savedLine);

      const [save] = await host!.callsOf("plugin:dialog|save");
      expect(save).toEqual({ options: { defaultPath: fileName, filters: [{ name: "PNG", extensions: ["png"] }] } });
      const { bytes, headers } = await savedImage(host!);
      expect(headers).toEqual({ path: encodeURIComponent(SAVED_PATH + fileName), options: "{}" });
      writeFileSync(testInfo.outputPath("day.png"), Buffer.from(bytes));

      const image = readImage(bytes);
      const content = await pageContent(page, c.title, c.term);
      const heights = await page.evaluate(
        ([language, content]) => window.tidewellTest!.share.dayImageLayout(language, content),
        [c.settings.language as "en", content] as const,
      );
      expect(image.png.width).toBe(1080);
      expect(image.png.height).toBe(3 * (48 + heights.reduce((sum, h) => sum + h, 0)));
      expect(decodeQr(image)).toBe(c.site);
      const last = [image.png.width - 1, image.png.height - 1];
      for (const [x, y] of [[0, 0], [last[0]!, 0], [0, last[1]!], [last[0]!, last[1]!]]) {
        expect(image.pixel(x!, y!)).toEqual(PAPER);
      }
      // The term's pill, in the light accent whatever the appearance (in the light one, the page's own):
      // a row near its top is one long run of it.
      const accent = c.accent ?? (await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue("--accent-fill").trim()));
      const [title, subtitle, lunar] = heights as [number, number, number];
      const pillRow = 3 * (24 + title + subtitle + (lunar - 34) + 2 + 3);
      expect(longestRun(image, pillRow, accent.toLowerCase())).toBeGreaterThan(3 * 30);
    });
  });
}

test.describe("saving the day image", () => {
  test.use({ now: MARCH_1_2025, storedSettings: settingsFor("en", "taiwan") });

  test.describe("cancelled", () => {
    test.use({ hostBridge: {} });
    test("writes nothing and says nothing", async ({ page, host }) => {
      await page.goto("/");
      await jumpTo(page, "2025-04-04");
      const share = page.getByRole("button", { name: "Share this day" });
      await share.click();
      await expect.poll(() => host!.callsOf("plugin:dialog|save")).toHaveLength(1);
      await expect(share).toBeEnabled();
      expect(await host!.callsOf("plugin:fs|write_file")).toEqual([]);
      await expect(page.getByRole("status")).toHaveCount(0);
      await expect(page.getByRole("alert")).toHaveCount(0);
    });
  });

  test.describe("refused", () => {
    test.use({
      hostBridge: {
        answers: {
          "plugin:dialog|save": { value: "/media/cd/x.png" },
          "plugin:fs|write_file": { error: "failed to open /media/cd/x.png: Read-only file system" },
        },
      },
    });
    test("shows that the image was not saved", async ({ page }) => {
      await page.goto("/");
      await jumpTo(page, "2025-04-04");
      await page.getByRole("button", { name: "Share this day" }).click();
      await expect(page.getByRole("alert")).toHaveText("The image could not be saved.");
      await expect(page.getByRole("status")).toHaveCount(0);
    });
  });
});

test.describe("the found-day image", () => {
  test.use({
    now: MARCH_1_2025,
    storedSettings: settingsFor("en", "taiwan"),
    hostBridge: { answers: { "plugin:dialog|save": { value: "/tmp/found.png" } } },
  });

  test("spreads a long holiday's chips over more rows and keeps right of the column clear", async ({ page, host }, testInfo) => {
    await page.goto("/");
    const content = {
      names: "Wedding, Moving house",
      date: "2025-10-10" as const,
      fullDate: "Friday, October 10, 2025",
      lunar: "Lunar month 8, day 19",
      tier: "Very good",
      holiday: "Commemoration of the Founding Father Day",
      distance: "In 223 days",
    };
    expect(content.holiday).toHaveLength(40);
    const result = await page.evaluate(async (content) => {
      const share = window.tidewellTest!.share;
      return { name: await share.shareFoundDayImage("en", content), heights: share.foundDayImageLayout("en", content) };
    }, content);
    expect(result.name).toBe("found.png");
    const [save] = await host!.callsOf("plugin:dialog|save");
    expect(save).toMatchObject({ options: { defaultPath: "Tidewell-Pick a Day-2025-10-10.png" } });
    const { bytes } = await savedImage(host!);
    writeFileSync(testInfo.outputPath("found.png"), Buffer.from(bytes));
    const image = readImage(bytes);
    // Heading, date, lunar line, then the chips: more than one row of 27.
    expect(result.heights[3]).toBeGreaterThan(27);
    expect(image.png.height).toBe(3 * (48 + result.heights.reduce((sum, h) => sum + h, 0)));
    expect(decodeQr(image)).toBe("https://tidewell.app/en/");
    for (let y = 0; y < image.png.height; y += 3) {
      for (let x = 3 * 336; x < 1080; x += 3) {
        if (hex(image.pixel(x, y)) !== hex(PAPER)) throw new Error(`ink right of the column at ${x},${y}`);
      }
    }
  });
});
