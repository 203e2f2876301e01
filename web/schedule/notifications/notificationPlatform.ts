/**
 * What planning and delivery need from the desktop: whether the page runs in
 * the host, the notification permission and showing a notification now. The
 * desktop's own implementation goes through the page's notification object
 * and the host's notification service; tests hand in a fake.
 */
import type { RunInSlices } from "../../shared/idleSlices";
import type { ShowNotification } from "./notificationCheck";

export type { RunInSlices } from "../../shared/idleSlices";

export interface NotificationPlatform {
  /** Whether the page runs inside the desktop host; outside it nothing is planned or shown. */
  readonly inHost: boolean;
  /** The web view's own permission; "default" while undecided. */
  pagePermission(): NotificationPermission;
  /** The host service's answer to whether notifications are allowed; null when it cannot say. */
  isPermissionGranted(): Promise<boolean | null>;
  /** Asks the user, where the platform asks. */
  requestPermission(): Promise<NotificationPermission>;
  show: ShowNotification;
  /**
   * Resolves when planning may take the main thread: after the paint of the
   * change that asked for it, so the change shows first. Immediate when absent.
   */
  afterInputPaint?(): Promise<void>;
  /**
   * How planning shares the main thread: in short slices, so that an input
   * waits for one slice at most instead of the whole planning. In one go when
   * absent.
   */
  readonly inSlices?: RunInSlices;
}
