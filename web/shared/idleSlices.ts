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
