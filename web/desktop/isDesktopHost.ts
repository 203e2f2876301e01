import { findHostBridge } from "./hostBridge";

/**
 * Whether the page runs inside the desktop host, decided once when the module
 * loads: the host's bridge is in place before any of the page's script runs.
 * Every desktop-only call checks it and does nothing when it is false.
 */
export const isDesktopHost: boolean = findHostBridge() !== undefined;
