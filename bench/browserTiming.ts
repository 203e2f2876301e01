/** Timing helpers shared by the browser benches. */
import type { Page } from "@playwright/test";
import { printBench } from "./benchLine";

/** One frame at 60 Hz, the unit of the interaction goals. */
export const FRAME_MS = 1000 / 60;

/** The median of a series (sorted in place). */
export function median(times: number[]): number {
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)]!;
}

/**
 * Prints the median, least and greatest of a series of times in
 * milliseconds, with `extra` figures beside them.
 */
export function printTimes(name: string, times: number[], extra: Readonly<Record<string, number>> = {}): void {
  const middle = median(times);
  printBench(name, {
    median_ms: Number(middle.toFixed(1)),
    min_ms: Number(times[0]!.toFixed(1)),
    max_ms: Number(times.at(-1)!.toFixed(1)),
    rounds: times.length,
    ...extra,
  });
}

/**
 * How long after its input a change counts as settled: no change of the page
 * for this long. Long enough for a deferred or debounced update to show.
 */
const QUIET_MS = 400;

/** The page's own animation frames, clock and idle callbacks, as kept by fixPageClock. */
interface RealFrames {
  readonly frame: typeof requestAnimationFrame;
  readonly cancelFrame: typeof cancelAnimationFrame;
  readonly now: () => number;
  readonly idle?: typeof requestIdleCallback;
  readonly cancelIdle?: typeof cancelIdleCallback;
}

/**
 * Fixes the page's date at `time` while keeping its own animation frames,
 * clock and idle callbacks, for the page and for timedInPage. A page clock
 * fakes them all: its frames are timers on a 16 ms grid of its own, not
 * paints, so an interaction timed by them would end at a tick of that grid
 * rather than at the paint; and idle work (the pack prefetch) would run as
 * timers amid the timed interactions instead of in the page's idle periods.
 */
export async function fixPageClock(page: Page, time: string): Promise<void> {
  await page.addInitScript(() => {
    const frames: RealFrames = {
      frame: requestAnimationFrame.bind(window),
      cancelFrame: cancelAnimationFrame.bind(window),
      now: performance.now.bind(performance),
      idle: window.requestIdleCallback?.bind(window),
      cancelIdle: window.cancelIdleCallback?.bind(window),
    };
    Object.assign(window, { __benchRealFrames: frames });
  });
  await page.clock.setFixedTime(time);
  // Runs after the clock's own script: frames and idle callbacks back to the page's.
  await page.addInitScript(() => {
    const real = (window as { __benchRealFrames?: RealFrames }).__benchRealFrames;
    if (!real) return;
    Object.assign(window, { requestAnimationFrame: real.frame, cancelAnimationFrame: real.cancelFrame });
    if (real.idle && real.cancelIdle) {
      Object.assign(window, { requestIdleCallback: real.idle, cancelIdleCallback: real.cancelIdle });
    }
  });
}

/**
 * Runs `action` (a script) in the page and answers the milliseconds from the
 * input to the paint that shows its result: once `done` (an expression)
 * holds and the page has stopped changing, the time of the first paint after
 * the last change. A paint is taken as the end of the animation frame that
 * follows a change (a task posted from that frame's callback runs once the
 * frame is drawn), so an update split over later tasks, deferred or
 * debounced, counts whole, and one done within the input's own task counts
 * to the screen rather than to the DOM.
 */
export const timedInPage = (page: Page, action: string, done = "true") =>
  page.evaluate(
    ({ action, done, quiet }) =>
      new Promise<number>((resolve, reject) => {
        const finished = new Function(`return (${done})`) as () => boolean;
        // The page's own frames when fixPageClock kept them, not a page clock's.
        const { frame, now } =
          (window as { __benchRealFrames?: RealFrames }).__benchRealFrames ??
          ({ frame: requestAnimationFrame.bind(window), now: performance.now.bind(performance) } satisfies Pick<RealFrames, "frame" | "now">);
        let lastChange = 0;
        let lastPaint = -1;
        const afterNextPaint = () =>
          frame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => {
              lastPaint = now();
            };
            channel.port2.postMessage(null);
          });
        const observer = new MutationObserver(() => {
          lastChange = now();
          afterNextPaint();
        });
        observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
        const start = now();
        new Function(action)();
        lastChange = now();
        afterNextPaint();
        const giveUp = start + 60_000;
        const check = setInterval(() => {
          const time = now();
          if (time > giveUp) {
            clearInterval(check);
            observer.disconnect();
            reject(new Error(`never done: ${done}`));
          }
          if (lastPaint < lastChange || time - lastChange < quiet || !finished()) return;
          clearInterval(check);
          observer.disconnect();
          resolve(lastPaint - start);
        }, 20);
      }),
    { action, done, quiet: QUIET_MS },
  );

/**
 * A script that types one character into the focused field as a user would
 * (for timedInPage).
 */
export const typeOne = (character: string): string => `
  const input = document.activeElement;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
  setValue.call(input, input.value + ${JSON.stringify(character)});
  input.dispatchEvent(new InputEvent("input", { bubbles: true, data: ${JSON.stringify(character)}, inputType: "insertText" }));`;
