/**
 * The holiday index in use: one shared value for the whole run, replaced only
 * when newer holiday data is installed. Screens follow it with `useHolidays`.
 */
import { type Store, createStore, useStore } from "../shared/store";
import { builtInHolidays } from "./builtInHolidays";
import { type HolidayIndex, buildHolidayIndex } from "./holidayIndex";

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

/** The index in use; `set` replaces it and tells every listener. */
export const holidayIndex = createHolidayStore(buildHolidayIndex(builtInHolidays));

/** A screen's subscription to the index in use. */
export function useHolidays(): HolidayIndex {
  return useStore(holidayIndex);
}
