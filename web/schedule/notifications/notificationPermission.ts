/** The notification permission as screens and planning see it. */
import type { NotificationPlatform } from "./notificationPlatform";

export type NotificationPermissionState = "granted" | "denied" | "unavailable";

/**
 * "granted" when notifications are allowed; otherwise, when `ask`, the user's
 * answer to the request, else "denied". Outside the host, or when the
 * notification service fails, "unavailable".
 */
export async function readNotificationPermission(platform: NotificationPlatform, ask: boolean): Promise<NotificationPermissionState> {
  if (!platform.inHost) return "unavailable";
  try {
    const page = platform.pagePermission();
    // The web view's own answer when it has one, else the service's.
    const allowed = page === "default" ? (await platform.isPermissionGranted()) === true : page === "granted";
    if (allowed) return "granted";
    if (!ask) return "denied";
    return (await platform.requestPermission()) === "granted" ? "granted" : "denied";
  } catch {
    return "unavailable";
  }
}
