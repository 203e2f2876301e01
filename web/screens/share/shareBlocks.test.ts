import qrcode from "qrcode-generator";
import { fakeMeasure } from "./fakeMeasure";
import { chipRowBlock, lineHeightOf, qrFooterBlock, qrModules, textBlock, type DrawContext } from "./shareBlocks";
import { dayImageBlocks, foundDayImageBlocks, type FoundDayShareContent, type ShareDayContent } from "./shareDayImage";
import { shareImageHeight } from "./renderBlocksToPng";
import { shareFontFamily } from "./shareStyle";

/** A drawing context that records what is painted. */
function recorder() {
  const texts: { text: string; x: number; y: number }[] = [];
  const rects: { x: number; y: number; w: number; h: number }[] = [];
  const ctx = {
    font: "",
    fillStyle: "",
    textBaseline: "alphabetic",
    fillText: (text: string, x: number, y: number) => texts.push({ text, x, y }),
    fillRect: (x: number, y: number, w: number, h: number) => rects.push({ x, y, w, h }),
    beginPath() {},
    roundRect: (x: number, y: number, w: number, h: number) => rects.push({ x, y, w, h }),
    fill() {},
  } as unknown as DrawContext;
  return { ctx, texts, rects };
}

const ctx = fakeMeasure(10);

function countDark(qr: ReturnType<typeof qrcode>): number {
  let dark = 0;
  const n = qr.getModuleCount();
  for (let r = 0; r < n; r++) for (let c = 0; c < n; c++) if (qr.isDark(r, c)) dark++;
  return dark;
}

describe("text blocks", () => {
  it.each([
    [30, 41],
    [22, 30],
    [20, 27],
    [17, 23],
    [13, 18],
  ])("size %s has line height %s", (size, height) => {
    expect(lineHeightOf(size)).toBe(height);
  });

  it("grows by a line height per wrapped line and paints each line below the last", () => {
    const block = textBlock(ctx, "aaaa bbbb cccc", { font: "", color: "", size: 17, gap: 3, width: 90 });
    expect(block.h).toBe(2 * 23 + 3);
    const { ctx: draw, texts } = recorder();
    block.draw(draw, 100);
    // Each line centred on its em box, whose top is the line's top.
    expect(texts).toEqual([
      { text: "aaaa bbbb", x: 24, y: 108.5 },
      { text: "cccc", x: 24, y: 131.5 },
    ]);
  });
});

const day: ShareDayContent = {
  title: "4月4日",
  subtitle: "2025年4月4日 星期五",
  lunar: "三月初七",
  term: "清明",
  yi: ["祭祀", "祈福"],
  ji: [],
  date: "2025-04-04",
};
const heights = (blocks: { h: number }[]) => blocks.map((block) => block.h);

describe("day image layout", () => {
  it("stacks title, subtitle, lunar line with its pill, divider, two sections, space and footer", () => {
    // Section: the label's 23 against the items' 23 + 3, plus 10.
    expect(heights(dayImageBlocks(ctx, "zh-Hant", day, "#123456"))).toEqual([43, 30, 34, 15, 36, 36, 8, 88]);
  });

  it.each<[string, Partial<ShareDayContent>, number[]]>([
    ["no lunar text: no lunar line", { lunar: null }, [43, 30, 15, 36, 36, 8, 88]],
    ["a lunar text without a term: its block made 8 higher", { term: null }, [43, 30, 35, 15, 36, 36, 8, 88]],
  ])("%s", (_, change, expected) => {
    expect(heights(dayImageBlocks(ctx, "zh-Hant", { ...day, ...change }, "#123456"))).toEqual(expected);
  });

  it("puts one English activity to a line, wraps a long one at words, and sets a wide label above its items", () => {
    const yi = ["Worship", "Pray for blessings", "Open a business and sign the contract"];
    const [, , , , section] = dayImageBlocks(ctx, "en", { ...day, yi }, "#123456");
    // The label's line and 4, then the items across the column: the third takes two lines.
    expect(section!.h).toBe(23 + 4 + 26 + 26 + (2 * 23 + 3) + 10);
    const { ctx: draw, texts } = recorder();
    section!.draw(draw, 0);
    expect(texts.map((t) => [t.text, t.x, t.y])).toEqual([
      ["Favourable", 24, 8.5],
      ["Worship", 24, 35.5],
      ["Pray for blessings", 24, 61.5],
      ["Open a business and sign the", 24, 87.5],
      ["contract", 24, 110.5],
    ]);
  });

  it("puts the term's pill below a lunar text it does not fit beside", () => {
    const long = { ...day, lunar: "Lunar month 3, day 7", term: "Clear and Bright" };
    expect(dayImageBlocks(ctx, "en", long, "#123456")[2]!.h).toBe(27 + 34);
  });

  it("runs Chinese activities on with ideographic spaces and draws a dash for an empty list", () => {
    const blocks = dayImageBlocks(ctx, "zh-Hant", day, "#123456");
    const { ctx: draw, texts } = recorder();
    blocks[4]!.draw(draw, 0);
    blocks[5]!.draw(draw, 100);
    expect(texts.map((t) => [t.text, t.x, t.y])).toEqual([
      ["宜", 24, 8.5],
      ["祭祀\u3000祈福", 54, 8.5],
      ["忌", 24, 108.5],
      ["—", 54, 108.5],
    ]);
  });

  it("makes the image 24 + blocks + 24 high and grows with a long title", () => {
    const blocks = dayImageBlocks(ctx, "en", { ...day, title: "aaaa ".repeat(10) }, "#123456");
    expect(blocks[0]!.h).toBe(2 * 41 + 2);
    expect(shareImageHeight(blocks)).toBe(48 + blocks.reduce((sum, block) => sum + block.h, 0));
  });
});

describe("chips", () => {
  const chip = (text: string) => ({ text, solid: false, color: "#000" });

  it("keep to one row of size + 12 while they fit", () => {
    expect(chipRowBlock(ctx, "en", [chip("Good"), chip("In 3 days")], 15).h).toBe(27);
  });

  it("start a new row when the next chip does not fit, and nothing passes the column", () => {
    const chips = [chip("Very good"), chip("In 12 days"), chip("x".repeat(12))];
    const block = chipRowBlock(ctx, "en", chips, 15);
    expect(block.h).toBe(2 * 27);
    const { ctx: draw, texts } = recorder();
    block.draw(draw, 0);
    // Text is centred on a 15-high band 3 below each chip's top.
    expect(texts.map((t) => [t.x, t.y])).toEqual([
      [32, 10.5],
      [24 + 106 + 8 + 8, 10.5],
      [32, 37.5],
    ]);
  });

  it("wrap the text of a chip wider than the column inside the chip", () => {
    const holiday = "Commemoration of the Founding of the Nation";
    const block = chipRowBlock(ctx, "en", [{ text: holiday, solid: true, color: "#000" }], 15);
    const { ctx: draw, texts, rects } = recorder();
    block.draw(draw, 0);
    expect(texts.map((t) => t.text)).toEqual(["Commemoration of the Founding", "of the Nation"]);
    expect(block.h).toBe(20 + 27);
    expect(rects.every((r) => r.x >= 24 && r.x + r.w <= 336)).toBe(true);
  });
});

describe("found-day layout", () => {
  const found: FoundDayShareContent = {
    names: "Wedding",
    date: "2025-04-04",
    fullDate: "Fri, April 4, 2025",
    lunar: "3rd month, day 7",
    tier: "Very good",
    holiday: null,
    distance: null,
  };
  it("leaves out the lunar line when there is none and always ends with the footer", () => {
    expect(heights(foundDayImageBlocks(ctx, "en", found, "#123456"))).toEqual([35, 36, 29, 27, expect.any(Number), 88]);
    expect(foundDayImageBlocks(ctx, "en", { ...found, lunar: null }, "#123456")).toHaveLength(5);
  });
});

describe("footer", () => {
  it("is 88 high, with the code's square right of the texts and its modules on whole canvas pixels", () => {
    const footer = qrFooterBlock("en");
    expect(footer.h).toBe(88);
    const { ctx: draw, rects, texts } = recorder();
    footer.draw(draw, 500);
    expect(rects[1]).toEqual({ x: 264, y: 512, w: 72, h: 72 });
    const modules = rects.slice(2);
    for (const m of modules) {
      for (const v of [m.x, m.y, m.w]) expect(Math.abs(v * 3 - Math.round(v * 3))).toBeLessThan(1e-9);
      expect(m.x).toBeGreaterThanOrEqual(264);
      expect(m.x + m.w).toBeLessThanOrEqual(336 + 1);
    }
    expect(texts.map((t) => [t.text, t.y])).toEqual([
      ["Tidewell", 518],
      ["tidewell.app", 536],
      ["Scan to visit the website", 553.5],
    ]);
  });

  it("leaves a quiet zone of two modules and rounds the module side up", () => {
    const qr = qrcode(0, "M");
    qr.addData("https://tidewell.app/zh-Hant/");
    qr.make();
    const s = 72 / (qr.getModuleCount() + 4);
    const modules = qrModules("zh-Hant", 10);
    expect(modules.length).toBe(countDark(qr));
    expect(modules[0]!.side).toBeCloseTo(Math.ceil(s * 3) / 3);
    // The finder pattern fills the first row and column.
    expect(Math.min(...modules.map((m) => m.x))).toBeCloseTo(Math.round((264 + 2 * s) * 3) / 3);
    expect(Math.min(...modules.map((m) => m.y))).toBeCloseTo(Math.round((10 + 2 * s) * 3) / 3);
  });
});

describe("fonts", () => {
  it.each([
    ["zh-HK", "sans", '"Noto Sans CJK HK", "-apple-system"'],
    ["ko", "serif", '"Noto Serif CJK KR", "Songti SC"'],
  ] as const)("%s %s starts with the language's Noto face", (language, style, start) => {
    const family = shareFontFamily(language, style);
    expect(family.startsWith(start)).toBe(true);
    expect(family.endsWith(style === "sans" ? "sans-serif" : "serif")).toBe(true);
  });
});
