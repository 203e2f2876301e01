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

/**
 * Tabs whose screen is drawn on standby while the pointer rests on their
 * button, so that the click only brings it into sight: the Events tab, whose
 * list takes longer than a frame or two to draw and lay out afresh.
 */
export const DRAWN_ON_REST: readonly TabId[] = ["schedule"];
