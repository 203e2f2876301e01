/**
 * The holiday index in use: one shared value for the whole run, replaced only
 * when newer holiday data is installed. Screens follow it with `useHolidays`.
 */
import { type Store, createStore, useStore } from "../shared/store";
import { type HolidayIndex, buildHolidayIndex } from "./holidayIndex";
import { loadStoredHolidays } from "./storedHolidays";

function reportListenerError(error: unknown): void {
  if (typeof reportError === "function") reportError(error);
  else console.error(error);
}

function createHolidayStore(initial: HolidayIndex): Store<HolidayIndex> {
  const store = createStore(initial);
  return {
    get: store.get,
    set: store.set,
    // One screen's failing listener must not keep the others on the old index.
    subscribe(listener) {
      return store.subscribe(() => {
        try {
          listener();
        } catch (error) {
          reportListenerError(error);
        }
      });
    },
  };
}

/**
 * The index in use, built once as the script loads from the stored or the
 * built-in dataset; `set` replaces it and tells every listener.
 */
export const holidayIndex = createHolidayStore(buildHolidayIndex(loadStoredHolidays()));

/** A screen's subscription to the index in use. */
export function useHolidays(): HolidayIndex {
  return useStore(holidayIndex);
}
