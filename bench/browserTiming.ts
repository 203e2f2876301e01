/** Timing helpers shared by the browser benches. */
import type { Page } from "@playwright/test";
import { printBench } from "./benchLine";

/** Prints the median, least and greatest of a series of times in milliseconds. */
export function printTimes(name: string, times: number[]): void {
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)]!;
  printBench(name, {
    median_ms: Number(median.toFixed(1)),
    min_ms: Number(times[0]!.toFixed(1)),
    max_ms: Number(times.at(-1)!.toFixed(1)),
    rounds: times.length,
  });
}

/**
 * Runs `action` (a script) in the page and answers, once `done` (an
 * expression) holds after a change of the page, the milliseconds taken.
 */
export const timedInPage = (page: Page, action: string, done: string) =>
  page.evaluate(
    ({ action, done }) =>
      new Promise<number>((resolve) => {
        const finished = new Function(`return (${done})`) as () => boolean;
        const start = performance.now();
        const observer = new MutationObserver(() => {
          if (!finished()) return;
          observer.disconnect();
          resolve(performance.now() - start);
        });
        observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
        new Function(action)();
      }),
    { action, done },
  );

/**
 * Types one character into the focused field as a user would and answers the
 * milliseconds until the page is laid out again. An input event is a discrete
 * event: the page's update is done when its dispatch returns.
 */
export const TYPE_ONE_TIMED = (character: string): number => {
  const input = document.activeElement as HTMLInputElement;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  const start = performance.now();
  setValue.call(input, input.value + character);
  input.dispatchEvent(new InputEvent("input", { bubbles: true, data: character, inputType: "insertText" }));
  void document.body.offsetHeight;
  return performance.now() - start;
};
