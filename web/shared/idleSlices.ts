/** The longest slice: an input that arrives meanwhile waits no longer than this. */
const SLICE_MS = 4;
/** Between slices where the engine has no idle callbacks: a frame's time for the page's own work. */
const FALLBACK_GAP_MS = 16;

/**
 * Runs `slice` in the page's idle time, one short slice per idle period,
 * until it answers true (all done). A slice works while `timeLeft()` holds.
 * Answers a function that drops what is left.
 */
export function inIdleSlices(slice: (timeLeft: () => boolean) => boolean): () => void {
  let stopped = false;
  let idle: number | undefined;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const run = (deadline?: IdleDeadline) => {
    if (stopped) return;
    const room = Math.max(1, Math.min(SLICE_MS, deadline?.timeRemaining() ?? SLICE_MS));
    const end = performance.now() + room;
    if (!slice(() => performance.now() < end)) next();
  };
  const next = () => {
    if (typeof globalThis.requestIdleCallback === "function") idle = globalThis.requestIdleCallback(run);
    else timer = setTimeout(run, FALLBACK_GAP_MS);
  };
  next();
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
