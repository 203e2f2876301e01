/**
 * Planning, delivery and the permission of the desktop host: the page's
 * notification object (which the host's page script replaces with one that
 * calls its notification service) and the host's permission query.
 */
import { callHost } from "../../desktop/callHost";
import { afterNextPaint } from "../../shared/afterNextPaint";
import { inIdleSlices } from "../../shared/idleSlices";
import { isDesktopHost } from "../../desktop/isDesktopHost";
import { readNotificationPermission, type NotificationPermissionState } from "./notificationPermission";
import type { NotificationPlatform } from "./notificationPlatform";
import { createNotificationScheduler } from "./notificationScheduler";
import { useNotificationPermissionState, type NotificationPermissionView } from "./useNotificationPermissionState";

/** Shows a notification now through the page's notification object. */
export function showDesktopNotification(title: string, body: string): void {
  // The host's notification object sends the call and does not wait for it: a failure is lost.
  new Notification(title, { body });
}

const desktop: NotificationPlatform = {
  inHost: isDesktopHost,
  pagePermission: () => Notification.permission,
  isPermissionGranted: async () => {
    const answer = await callHost("plugin:notification|is_permission_granted");
    return typeof answer === "boolean" ? answer : null;
  },
  requestPermission: () => Notification.requestPermission(),
  show: showDesktopNotification,
  afterInputPaint: () => afterNextPaint(),
  inSlices: inIdleSlices,
};

/**
 * The shell's one entry point: plans the candidates of all five sources and
 * (re)starts the 30-second check. Does nothing outside the host or while
 * notifications are not allowed.
 */
export const scheduleNotifications = createNotificationScheduler(desktop);

export function notificationPermission(ask: boolean): Promise<NotificationPermissionState> {
  return readNotificationPermission(desktop, ask);
}

/** The permission for a screen, read when it opens and on every window focus, with an action that asks. */
export function useNotificationPermission(): NotificationPermissionView {
  return useNotificationPermissionState(notificationPermission);
}
