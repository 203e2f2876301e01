/**
 * The one shape of shared state: a current value, a set of listeners, `get`,
 * `subscribe` for `useStore`, and `set`, which persists the value, makes it
 * current and then calls every listener once, in the order they subscribed.
 */
import { useSyncExternalStore } from "react";

export interface Store<T> {
  get(): T;
  /** Adds a listener; the returned function removes it. */
  subscribe(listener: () => void): () => void;
  /**
   * Persists, then makes the value current and notifies. A `persist` that
   * throws leaves the store unchanged and the error goes to the caller; a store
   * whose failed writes must not matter swallows them in its `persist`.
   */
  set(value: T): void;
}

export function createStore<T>(initial: T, persist: (value: T) => void = () => {}): Store<T> {
  let current = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => current,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    set(value) {
      persist(value);
      current = value;
      // A listener may unsubscribe (or subscribe) while being told.
      for (const listener of [...listeners]) listener();
    },
  };
}

/** A component's subscription to a store: its current value, rendered again on every set. */
export function useStore<T>(store: Store<T>): T {
  return useSyncExternalStore(store.subscribe, store.get);
}
