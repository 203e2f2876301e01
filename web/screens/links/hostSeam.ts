/**
 * SEAM — the command bridge (web/desktop/, issue 11) and the host-config twin
 * with the site and support addresses are not on main yet. Until they land,
 * host calls fail as they do in a plain browser, and the addresses stand here.
 * Once they land: import `callHost` from web/desktop/callHost and the
 * addresses from web/desktop/hostLinks, and delete this file.
 */
export function callHost<T = unknown>(command: string, _args: Record<string, unknown> = {}): Promise<T> {
  return Promise.reject(new Error(`${command}: no desktop host`));
}

export const SITE_HOST = "tidewell.app";
export const SUPPORT_ADDRESS = "support@tidewell.app";
