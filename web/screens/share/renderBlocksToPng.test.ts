import { renderBlocksToPng } from "./renderBlocksToPng";
import { shareAccentColor } from "./shareStyle";

afterEach(() => vi.restoreAllMocks());

describe("renderBlocksToPng", () => {
  function fakeCanvas(blob: Blob | null) {
    const painted: number[] = [];
    const ctx = { scale() {}, fillRect() {}, fillStyle: "" };
    vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(ctx as unknown as CanvasRenderingContext2D);
    vi.spyOn(HTMLCanvasElement.prototype, "toBlob").mockImplementation(function (this: HTMLCanvasElement, done) {
      painted.push(this.width, this.height);
      done(blob);
    });
    return painted;
  }

  it("paints the blocks from 24 down on a canvas three times the logical size", async () => {
    const size = fakeCanvas({ arrayBuffer: async () => new Uint8Array([1, 2, 3]).buffer } as Blob);
    const tops: number[] = [];
    const block = (h: number) => ({ h, draw: (_: unknown, y: number) => tops.push(y) });
    const bytes = await renderBlocksToPng([block(43), block(30), block(88)]);
    expect([...bytes]).toEqual([1, 2, 3]);
    expect(tops).toEqual([24, 67, 97]);
    expect(size).toEqual([1080, 3 * (48 + 43 + 30 + 88)]);
  });

  it('fails with "png" when the platform yields no image', async () => {
    fakeCanvas(null);
    await expect(renderBlocksToPng([{ h: 10, draw() {} }])).rejects.toThrow("png");
  });
});

describe("shareAccentColor", () => {
  afterEach(() => document.documentElement.style.removeProperty("--share-accent"));

  it("reads the page's light accent, trimmed, and falls back when there is none", () => {
    expect(shareAccentColor()).toBe("#9E2B25");
    document.documentElement.style.setProperty("--share-accent", " #0e6e7a ");
    expect(shareAccentColor()).toBe("#0e6e7a");
  });
});
