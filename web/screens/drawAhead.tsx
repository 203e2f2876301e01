/**
 * Drawing ahead, out of sight: part of a screen drawn once in idle time where
 * it will stand (so the same styles and text size apply), laid out and taken
 * down again within one task. Its code has then run and the engine has laid
 * out its texts once, so the input that shows it for real finds both done
 * instead of working them out under the user's hand (in the shipped engine
 * the first layout of new texts alone can take more than a frame). Never
 * while the user is acting: callers wait until keyboard and pointer have been
 * still for a moment.
 */
import type { ReactNode } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";

/** How long keyboard and pointer must have been still before a drawing ahead. */
export const STILL_AFTER_INPUT_MS = 1000;

let lastInputAt = -Infinity;
if (typeof window !== "undefined") {
  const note = () => {
    lastInputAt = performance.now();
  };
  for (const kind of ["pointerdown", "keydown", "wheel"]) window.addEventListener(kind, note, { capture: true, passive: true });
}

/** Milliseconds since the user's last key, click or wheel. */
export const sinceLastInput = () => performance.now() - lastInputAt;

/**
 * Draws `content` inside `host` in a box of `className` at `width`, out of
 * sight and out of the accessibility tree, lays it out and removes it.
 */
export function drawOutOfSight(host: HTMLElement, width: number, className: string, content: ReactNode): void {
  const box = document.createElement("div");
  box.className = className;
  box.setAttribute("aria-hidden", "true");
  box.inert = true;
  // No height: the content is laid out inside, but the screen's layout and scrolling stay as they are.
  box.style.cssText = `position:absolute;top:0;left:0;width:${width}px;height:0;overflow:hidden;visibility:hidden;pointer-events:none`;
  host.appendChild(box);
  // What fails to draw says so when it is drawn for real, inside the tab's error boundary.
  const root = createRoot(box, { onUncaughtError: () => {} });
  try {
    flushSync(() => root.render(content));
    void box.firstElementChild?.getBoundingClientRect();
  } finally {
    root.unmount();
    box.remove();
  }
}
