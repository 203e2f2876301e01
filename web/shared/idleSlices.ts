import { sinceLastInput } from "./lastInput";

/** The longest slice: an input that arrives meanwhile waits no longer than this. */
const SLICE_MS = 4;
/** Between slices where the engine has no idle callbacks: a frame's time for the page's own work. */
const FALLBACK_GAP_MS = 16;
/**
 * How long after a key, click or wheel no slice runs: the input's handling,
 * its frame and that frame's paint come first, whatever runs are under way.
 */
export const AFTER_INPUT_MS = 100;

/** How long the pause after the last input has still to run (none for an input not yet come: a clock set back). */
function pauseLeft(): number {
  const since = sinceLastInput();
  return since >= 0 ? Math.max(AFTER_INPUT_MS - since, 0) : 0;
}

/**
 * Names in the page's timeline a piece of idle work that ran this much longer
 * than a slice (one step longer than planned), so that a long task can be
 * told apart from the rest; short ones leave nothing.
 */
export function noteIfLong(name: string, startedAt: number): void {
  if (performance.now() - startedAt > 2 * SLICE_MS) performance.measure(`idle work: ${name}`, { start: startedAt });
}

/**
 * Runs `slice` in the page's idle time, one short slice per idle period,
 * until it answers true (all done). A slice works while `timeLeft()` holds;
 * `name` tells one that runs long (see noteIfLong).
 */
export function inIdleSlices(slice: (timeLeft: () => boolean) => boolean, name = "slices"): () => void {
  let stopped = false;
  let idle: number | undefined;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const run = (deadline?: IdleDeadline) => {
    if (stopped) return;
    const pause = pauseLeft();
    if (pause > 0) return next(pause);
    const room = Math.max(1, Math.min(SLICE_MS, deadline?.timeRemaining() ?? SLICE_MS));
    const started = performance.now();
    const end = started + room;
    const done = slice(() => performance.now() < end);
    noteIfLong(name, started);
    if (!done) next(FALLBACK_GAP_MS);
  };
  const next = (wait: number) => {
    if (typeof globalThis.requestIdleCallback === "function") idle = globalThis.requestIdleCallback(run);
    else timer = setTimeout(run, wait);
  };
  next(FALLBACK_GAP_MS);
  return () => {
    stopped = true;
    if (idle !== undefined) globalThis.cancelIdleCallback?.(idle);
    clearTimeout(timer);
  };
}

/** Runs a slice again and again between the page's other work until it answers true; answers a function that drops what is left. */
export type RunInSlices = typeof inIdleSlices;

/**
 * One slice of a run of steps: at least one step, then as many as `timeLeft`
 * allows. Answers whether the run is over, with its answer once it is.
 */
export function stepsWithin<T>(steps: Generator<void, T, void>, timeLeft: () => boolean): IteratorResult<void, T> {
  let step = steps.next();
  while (!step.done && timeLeft()) step = steps.next();
  return step;
}

/** Runs steps to their end at once; answers their answer. */
export function allSteps<T>(steps: Generator<void, T, void>): T {
  return stepsWithin(steps, () => true).value as T;
}

/**
 * An answer made in steps that can also be wanted at once: `steps` starts a
 * run (for idle time), `now` answers at once; while a run is under way, `now`
 * for the same inputs (by identity) finishes that run rather than starting
 * again. A run that ends or fails is never picked up again.
 */
export function finishingRuns<A extends readonly unknown[], R>(make: (...inputs: A) => Generator<void, R, void>) {
  let underWay: { readonly inputs: A; readonly steps: Generator<void, R, void> } | null = null;
  function* run(inputs: A): Generator<void, R, void> {
    try {
      return yield* make(...inputs);
    } finally {
      if (underWay?.inputs === inputs) underWay = null;
    }
  }
  return {
    steps: (...inputs: A): Generator<void, R, void> => {
      const steps = run(inputs);
      underWay = { inputs, steps };
      return steps;
    },
    now: (...inputs: A): R => allSteps(underWay && sameInputs(inputs, underWay.inputs) ? underWay.steps : run(inputs)),
  };
}

/** Whether two lists of inputs hold the same values, by identity. */
export const sameInputs = (a: readonly unknown[], b: readonly unknown[]): boolean =>
  a.length === b.length && a.every((input, i) => input === b[i]);
