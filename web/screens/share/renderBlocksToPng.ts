import type { ShareBlock } from "./shareBlocks";
import { SHARE_CANVAS_WIDTH, SHARE_MARGIN, SHARE_PAPER_COLOR, SHARE_PIXEL_RATIO } from "./shareStyle";

/** Resolves once the page's fonts have loaded, where the platform tells. */
export async function fontsReady(): Promise<void> {
  await (typeof document !== "undefined" ? document.fonts?.ready : undefined);
}

/** The logical height of an image: the margins and the blocks. */
export const shareImageHeight = (blocks: readonly ShareBlock[]) =>
  2 * SHARE_MARGIN + blocks.reduce((sum, block) => sum + block.h, 0);

/** Paints the blocks top to bottom on paper three times the logical size and encodes the PNG. */
export async function renderBlocksToPng(blocks: readonly ShareBlock[]): Promise<Uint8Array> {
  await fontsReady();
  const height = shareImageHeight(blocks);
  const canvas = document.createElement("canvas");
  canvas.width = SHARE_CANVAS_WIDTH * SHARE_PIXEL_RATIO;
  canvas.height = height * SHARE_PIXEL_RATIO;
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error("png");
  ctx.scale(SHARE_PIXEL_RATIO, SHARE_PIXEL_RATIO);
  ctx.fillStyle = SHARE_PAPER_COLOR;
  ctx.fillRect(0, 0, SHARE_CANVAS_WIDTH, height);
  let y = SHARE_MARGIN;
  for (const block of blocks) {
    block.draw(ctx, y);
    y += block.h;
  }
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
  if (!blob) throw new Error("png");
  return new Uint8Array(await blob.arrayBuffer());
}
