/**
 * What a sign-in tells the service about this device: a key kept for the life
 * of the installation, a fixed device name and the platform.
 */
import { isDesktopHost } from "../desktop/isDesktopHost";
import { newRecordId } from "../schedule/recordId";

export const DEVICE_KEY = "tidewell.device.v1";

export interface DeviceInfo {
  readonly device_key: string;
  readonly device_name: string;
  readonly platform: string;
}

/** This installation's key, made on first use; "" while local storage refuses (a later call tries again). */
export function deviceKey(): string {
  try {
    const stored = localStorage.getItem(DEVICE_KEY);
    if (stored) return stored;
    const made = newRecordId();
    localStorage.setItem(DEVICE_KEY, made);
    return made;
  } catch {
    return "";
  }
}

/**
 * The device name of a sign-in: the platform's fixed name, never the machine's
 * own (a host name often carries the owner's name, and nothing asked the user
 * before a sign-in sent it). A plain browser says so instead.
 */
export const DESKTOP_DEVICE_NAME = "Linux";
export const BROWSER_DEVICE_NAME = "Browser";

/** The device fields of a sign-in, read at the moment of the request. */
export function deviceInfo(): DeviceInfo {
  return { device_key: deviceKey(), device_name: isDesktopHost ? DESKTOP_DEVICE_NAME : BROWSER_DEVICE_NAME, platform: "linux" };
}
