/**
 * The main area in sight: the one that holds the current tab's screen, and
 * not the one a tab's screen may stand by in, out of sight (see TabScreens).
 * Sheets and drawings ahead go there.
 */
export const mainAreaInSight = (): HTMLElement | null => document.querySelector<HTMLElement>("main.content:not(.tab-standby)");
