/** An idle scheduler run by hand: each step waits until the test runs it. */
import type { IdleScheduler } from "../prefetchPackYears";

export function manualIdle() {
  const queue: (() => unknown)[] = [];
  const schedule: IdleScheduler = (step) => void queue.push(step);
  return {
    schedule,
    get pending() {
      return queue.length;
    },
    /** Runs the waiting steps, and those they schedule, to the end. */
    async runAll() {
      for (let step = queue.shift(); step; step = queue.shift()) await step();
    },
    async runOne() {
      await queue.shift()?.();
    },
  };
}
