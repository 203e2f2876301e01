import type { CatalogKey } from "../words/catalog";

/** The shell's tabs, in display order. */
export const TABS = [
  { id: "calendar", label: "Host.Calendar", symbol: "▦" },
  { id: "pick", label: "DayFinderStrings.title", symbol: "✓" },
  { id: "schedule", label: "Host.Events", symbol: "☰" },
  { id: "more", label: "Host.More", symbol: "⋯" },
] as const satisfies readonly { id: string; label: CatalogKey; symbol: string }[];

export type TabId = (typeof TABS)[number]["id"];

/** Every start of the program opens this tab; the current tab is never stored. */
export const FIRST_TAB: TabId = "calendar";
