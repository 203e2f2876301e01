/**
 * What ties the page to the desktop host beyond its calls: the tray's texts,
 * the icon design, the one-time notice after a close only hid the window, and
 * start with the system. Each operation does nothing outside the host.
 */
import type { AppIcon } from "../../words/valueLists";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import type { NotificationPermissionState } from "../../schedule/notifications/notificationPermission";
import type { HostUnsubscribe } from "../../desktop/listenHostEvent";

/** Set to "1" once the close-to-tray notice was shown; never removed. */
export const TRAY_HINT_KEY = "tidewell.tray.hinted.v1";
/** Sent by the host after each close request of the window. */
export const HIDDEN_TO_TRAY_EVENT = "tidewell://hidden-to-tray";

/** What the operations need from the page and the host; tests hand in fakes. */
export interface DesktopIntegrationPlatform {
  readonly inHost: boolean;
  call(command: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: () => void): Promise<HostUnsubscribe>;
  /** The notification permission, never asking. */
  permission(): Promise<NotificationPermissionState>;
  show(title: string, body: string): void;
  readonly storage: Pick<Storage, "getItem" | "setItem">;
}

export interface AutostartControl {
  /** Whether the program starts with the system; false when the host cannot say or outside it. */
  get(): Promise<boolean>;
  /** Switches it; a failure reaches the caller. */
  set(on: boolean): Promise<void>;
}

export interface DesktopIntegration {
  updateTrayLabels(language: UiLanguage): void;
  applyAppIcon(icon: AppIcon): void;
  /** Shows the close-to-tray notice once per profile; the result ends the subscription. */
  listenHiddenToTray(currentLanguage: () => UiLanguage): () => Promise<void>;
  readonly autostartControl: AutostartControl;
}

export function createDesktopIntegration(platform: DesktopIntegrationPlatform): DesktopIntegration {
  // Neither reply matters: the tray keeps its previous texts and icon on a refusal.
  const send = (command: string, args: Record<string, unknown>) => {
    if (platform.inHost) platform.call(command, args).catch(() => {});
  };

  const hinted = () => {
    try {
      return Boolean(platform.storage.getItem(TRAY_HINT_KEY));
    } catch {
      return false;
    }
  };

  function listenHiddenToTray(currentLanguage: () => UiLanguage): () => Promise<void> {
    if (!platform.inHost) return async () => {};
    // Kept in memory too, so a profile that cannot store the hint still sees
    // the notice only once per run; events are handled one after another so
    // two quick closes cannot both pass the permission wait.
    let shownThisRun = false;
    let handling = Promise.resolve();
    const handle = async () => {
      if (shownThisRun || hinted()) return;
      if ((await platform.permission()) !== "granted") return;
      const language = currentLanguage();
      platform.show(translate(language, "Desktop.hiddenTitle"), translate(language, "Desktop.hiddenBody"));
      shownThisRun = true;
      try {
        platform.storage.setItem(TRAY_HINT_KEY, "1");
      } catch {
        // Storage unavailable: the flag above still holds for this run.
      }
    };
    const subscription = platform
      .listen(HIDDEN_TO_TRAY_EVENT, () => {
        handling = handling.then(handle).catch(() => {});
      })
      .catch(() => null);
    return async () => {
      const end = await subscription;
      await end?.().catch(() => {});
    };
  }

  return {
    updateTrayLabels: (language) =>
      send("tray_labels", {
        open: translate(language, "Desktop.trayOpen"),
        quit: translate(language, "Desktop.trayQuit"),
        tooltip: translate(language, "Desktop.trayTooltip"),
      }),
    applyAppIcon: (key) => send("set_app_icon", { key }),
    listenHiddenToTray,
    autostartControl: {
      async get() {
        if (!platform.inHost) return false;
        try {
          return (await platform.call("plugin:autostart|is_enabled")) === true;
        } catch {
          return false;
        }
      },
      async set(on) {
        if (!platform.inHost) return;
        await platform.call(on ? "plugin:autostart|enable" : "plugin:autostart|disable");
      },
    },
  };
}
