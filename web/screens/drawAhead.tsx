/**
 * Drawing ahead, out of sight: part of a screen drawn once in idle time where
 * it will stand (so the same styles and text size apply), laid out and taken
 * down again. Its code has then run and the engine has laid out its texts
 * once, so the input that shows it for real finds both done instead of
 * working them out under the user's hand (in the shipped engine the first
 * layout of new texts alone can take more than a frame). Never while the user
 * is acting: callers wait until keyboard and pointer have been still for a
 * moment.
 */
import { startTransition, useLayoutEffect, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { createRoot, type Root } from "react-dom/client";

/** How long keyboard and pointer must have been still before a drawing ahead. */
export const STILL_AFTER_INPUT_MS = 1000;

/** A box of `className` at `width`, out of sight and out of the accessibility tree, and a root to draw into it. */
function outOfSightBox(width: number, className: string, onFailed: () => void = () => {}): { box: HTMLElement; root: Root } {
  const box = document.createElement("div");
  box.className = className;
  box.setAttribute("aria-hidden", "true");
  box.inert = true;
  // No height: the content is laid out inside, but the screen's layout and scrolling stay as they are.
  box.style.cssText = `position:absolute;top:0;left:0;width:${width}px;height:0;overflow:hidden;visibility:hidden;pointer-events:none`;
  // What fails to draw says so when it is drawn for real, inside the tab's error boundary.
  return { box, root: createRoot(box, { onUncaughtError: onFailed, onRecoverableError: () => {} }) };
}

/**
 * Draws `content` inside `host` in a box of `className` at `width`, out of
 * sight, lays it out and removes it, all within one task: only for content
 * that draws within an idle slice.
 */
export function drawOutOfSight(host: HTMLElement, width: number, className: string, content: ReactNode): void {
  const { box, root } = outOfSightBox(width, className);
  host.appendChild(box);
  try {
    flushSync(() => root.render(content));
    void box.firstElementChild?.getBoundingClientRect();
  } finally {
    root.unmount();
    box.remove();
  }
}

/** A drawing ahead under way: `step` does its next part and answers true once the content is taken down. */
export interface SlicedDrawing {
  step(): boolean;
  /** Takes down what is drawn so far; nothing more is drawn. */
  stop(): void;
}

/** Tells once React has put the content on the page. */
function Drawn({ children, onDrawn }: { readonly children: ReactNode; readonly onDrawn: () => void }) {
  useLayoutEffect(onDrawn, [onDrawn]);
  return children;
}

/**
 * `drawOutOfSight` in parts, for content too large for one slice: the first
 * step asks React to draw it, away from the page, as a transition, which React
 * works through in passes of a few milliseconds that yield to input; a step
 * once it is drawn puts it in place, lays it out and takes it out again (for a
 * whole screen often the part that costs); the next unmounts it. Steps while
 * React is still drawing do nothing. The page holds the box only within the
 * one step, as it holds a drawing in one go.
 */
export function drawOutOfSightInSlices(host: HTMLElement, width: number, className: string, content: ReactNode): SlicedDrawing {
  let drawing: { box: HTMLElement; root: Root } | null = null;
  let drawn = false;
  let laidOut = false;
  let over = false;
  const takeDown = () => {
    over = true;
    drawing?.root.unmount();
    drawing = null;
  };
  return {
    step() {
      if (over) {
        takeDown();
        return true;
      }
      if (!drawing) {
        // Content that fails to draw never tells it is drawn: the drawing is over then.
        drawing = outOfSightBox(width, className, () => void (over = true));
        const { root } = drawing;
        const onDrawn = () => void (drawn = true);
        startTransition(() => root.render(<Drawn onDrawn={onDrawn}>{content}</Drawn>));
        return false;
      }
      if (!drawn) return false;
      if (!laidOut) {
        laidOut = true;
        const { box } = drawing;
        host.appendChild(box);
        try {
          void box.firstElementChild?.getBoundingClientRect();
        } finally {
          box.remove();
        }
        return false;
      }
      takeDown();
      return true;
    },
    stop: takeDown,
  };
}
