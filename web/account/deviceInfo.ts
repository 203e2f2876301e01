/**
 * What a sign-in tells the service about this device: a key kept for the life
 * of the installation, the machine's name and the platform.
 */
import { callHost } from "../desktop/callHost";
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

/** The name a plain browser gives, and the one when the host cannot say. */
export const BROWSER_DEVICE_NAME = "Browser";
export const UNNAMED_DEVICE_NAME = "Linux";

let deviceName: Promise<string> | undefined;

/** The machine's host name, asked of the host once per run. */
function hostDeviceName(): Promise<string> {
  deviceName ??= isDesktopHost
    ? callHost<unknown>("plugin:os|hostname").then(
        (name) => (typeof name === "string" && name !== "" ? name : UNNAMED_DEVICE_NAME),
        () => UNNAMED_DEVICE_NAME,
      )
    : Promise.resolve(BROWSER_DEVICE_NAME);
  return deviceName;
}

/** The device fields of a sign-in, read at the moment of the request. */
export async function deviceInfo(): Promise<DeviceInfo> {
  const device_name = await hostDeviceName();
  return { device_key: deviceKey(), device_name, platform: "linux" };
}
