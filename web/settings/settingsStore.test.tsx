import { act } from "react";
import { createRoot } from "react-dom/client";
import { DEFAULT_DISPLAY_PREFS } from "../calendar-core/displayPrefs";
import { SETTINGS_KEY, type AppSettings } from "./appSettings";

declare global {
  // Tells React that updates in these tests are wrapped in act().
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

/** A fresh settings module over what storage holds now: the store reads it when loaded. */
async function freshSettings(systemTag: string, stored?: object) {
  vi.spyOn(navigator, "language", "get").mockReturnValue(systemTag);
  localStorage.clear();
  if (stored) localStorage.setItem(SETTINGS_KEY, JSON.stringify(stored));
  vi.resetModules();
  return import("./settingsStore");
}

/** Mounts a component that reads the settings through `useSettings`; returns what each render saw. */
async function mountReader(useSettings: () => AppSettings) {
  const renders: AppSettings[] = [];
  function Reader() {
    renders.push(useSettings());
    return null;
  }
  const root = createRoot(document.createElement("div"));
  await act(async () => root.render(<Reader />));
  return { renders, unmount: () => act(() => root.unmount()) };
}

const stored = () => JSON.parse(localStorage.getItem(SETTINGS_KEY) ?? "null");

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe("the settings store", () => {
  it("lays a patch over the record, writes it whole and renders its readers again", async () => {
    const { useSettings, updateSettings, getSettings } = await freshSettings("zh-TW");
    const reader = await mountReader(useSettings);
    expect(reader.renders.at(-1)).toMatchObject({ language: "zh-Hant", region: "taiwan" });

    const prefs = { ...DEFAULT_DISPLAY_PREFS, weekNumbering: "us" } as const;
    act(() => updateSettings({ language: "ko", followSystemLanguage: false, prefs }));
    expect(reader.renders.at(-1)).toMatchObject({ language: "ko", followSystemLanguage: false, region: "taiwan", prefs });
    expect(stored()).toEqual(getSettings());
    expect(Object.keys(stored())).toEqual(Object.keys(getSettings()));
    await reader.unmount();
  });

  it("stores a nested record as it comes, replacing the old one whole", async () => {
    const { updateSettings, getSettings } = await freshSettings("en-US");
    updateSettings({ prefs: { showLunarDay: false } as unknown as AppSettings["prefs"] });
    expect(getSettings().prefs).toEqual({ showLunarDay: false });
    expect(stored().prefs).toEqual({ showLunarDay: false });
  });

  it("writes and tells its readers on every update, also when nothing changed", async () => {
    const { useSettings, updateSettings } = await freshSettings("en-US");
    const reader = await mountReader(useSettings);
    const setItem = vi.spyOn(Storage.prototype, "setItem");
    const before = reader.renders.length;
    act(() => updateSettings({}));
    expect(setItem).toHaveBeenCalledTimes(1);
    expect(reader.renders.length).toBe(before + 1);
    await reader.unmount();
  });

  it("keeps a change in memory and tells its readers when storage refuses the write", async () => {
    const { useSettings, updateSettings, getSettings } = await freshSettings("ja-JP", { region: "korea" });
    const reader = await mountReader(useSettings);
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(() => act(() => updateSettings({ theme: "almanac" }))).not.toThrow();
    expect(getSettings().theme).toBe("almanac");
    expect(reader.renders.at(-1)?.theme).toBe("almanac");
    expect(stored()).toEqual({ region: "korea" });
    await reader.unmount();
  });

  it("writes back the fields of a stored record that it does not know", async () => {
    const { updateSettings } = await freshSettings("en-US", { fromLaterVersion: [1, 2], region: "macau" });
    updateSettings({ holidayAlerts: true });
    expect(stored()).toMatchObject({ fromLaterVersion: [1, 2], region: "macau", holidayAlerts: true });
  });

  it("reads storage once, at load, and never again", async () => {
    const { getSettings } = await freshSettings("en-US", { region: "macau" });
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ region: "korea" }));
    expect(getSettings().region).toBe("macau");
  });
});
