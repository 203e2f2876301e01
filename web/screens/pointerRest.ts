/**
 * A pointer resting on something a click may open: what the click would show
 * is drawn ahead once the pointer has stayed still there a moment, so passing
 * over things draws nothing. The rest is reported as a transition, which
 * yields to any input.
 */
import { startTransition, useEffect, useRef, useState } from "react";

/** How long the pointer stays still on something before it counts as resting there. */
export const REST_MS = 50;

/**
 * The handler to call as the pointer moves on something (it) or leaves it
 * (null): `onRest` gets it once the pointer has stayed on it for REST_MS. The
 * handler is the same function for the component's life, so memoised rows
 * that take it are not drawn again.
 */
export function usePointerRest<T>(onRest: (thing: T) => void): (thing: T | null) => void {
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const latest = useRef(onRest);
  latest.current = onRest;
  const [onPointer] = useState(() => (thing: T | null) => {
    clearTimeout(timer.current);
    if (thing !== null) timer.current = setTimeout(() => startTransition(() => latest.current(thing)), REST_MS);
  });
  useEffect(() => () => clearTimeout(timer.current), []);
  return onPointer;
}
