/**
 * The settings store: one current record for the life of the page, read from
 * storage once when the script loads and changed only by `updateSettings`.
 */
import { createStore, useStore } from "../shared/store";
import { SETTINGS_KEY, loadSettings, type AppSettings } from "./appSettings";

/** Whether the last write was refused; the settings screen says so. */
const writeFailedStore = createStore(false);

function writeSettings(settings: AppSettings): void {
  try {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify(settings));
    if (writeFailedStore.get()) writeFailedStore.set(false);
  } catch {
    // Storage full or unavailable: the change holds for this run only.
    writeFailedStore.set(true);
  }
}

const settingsStore = createStore(loadSettings(), writeSettings);

/** The current record, for code outside components (screens use `useSettings`). */
export const getSettings = settingsStore.get;

/** A screen's subscription to the settings record. */
export function useSettings(): AppSettings {
  return useStore(settingsStore);
}

/** Whether the last settings write was refused by storage (the change then holds until the program quits). */
export function useSettingsWriteFailed(): boolean {
  return useStore(writeFailedStore);
}

/**
 * Lays the patch over the current record (a nested record in the patch
 * replaces the stored one whole), writes the result and tells every subscriber,
 * also when nothing changed.
 */
export function updateSettings(patch: Partial<AppSettings>): void {
  settingsStore.set({ ...settingsStore.get(), ...patch });
}
