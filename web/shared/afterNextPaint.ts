/** One frame at 60 Hz and a little more. */
const FRAME_AND_MARGIN_MS = 20;

/**
 * Resolves once the page has drawn its next frame, so that work started by an
 * input can wait until the input's own result is on screen. The engine draws
 * a frame from a timer of its own, up to a frame after the frame's
 * animation-frame callbacks; a timer set a frame and a little later from those
 * callbacks comes after it. A page that draws no frames (its window hidden to
 * the tray) answers after `fallbackMs`.
 */
export function afterNextPaint(fallbackMs = 100): Promise<void> {
  return new Promise((resolve) => {
    const fallback = setTimeout(resolve, fallbackMs);
    requestAnimationFrame(() => {
      clearTimeout(fallback);
      setTimeout(resolve, FRAME_AND_MARGIN_MS);
    });
  });
}
