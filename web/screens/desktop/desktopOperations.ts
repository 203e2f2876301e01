/** The page's desktop operations over the host's bridge (see desktopIntegration.ts). */
import { notificationPermission, showDesktopNotification } from "../../schedule/notifications/desktopNotifications";
import { callHost } from "../../desktop/callHost";
import { createDesktopIntegration } from "./desktopIntegration";
import { isDesktopHost } from "../../desktop/isDesktopHost";
import { listenHostEvent } from "../../desktop/listenHostEvent";

export const { updateTrayLabels, applyAppIcon, listenHiddenToTray, autostartControl } = createDesktopIntegration({
  inHost: isDesktopHost,
  call: (command, args) => callHost(command, args),
  listen: (event, handler) => listenHostEvent(event, handler),
  permission: () => notificationPermission(false),
  show: showDesktopNotification,
  storage: {
    getItem: (key) => localStorage.getItem(key),
    setItem: (key, value) => localStorage.setItem(key, value),
  },
});
