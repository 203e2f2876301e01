import type { NotificationPermissionState } from "../../schedule/notifications/notificationPermission";
import type { UiLanguage } from "../../words/languages";
import {
  createDesktopIntegration,
  HIDDEN_TO_TRAY_EVENT,
  TRAY_HINT_KEY,
  type DesktopIntegrationPlatform,
} from "./desktopIntegration";

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

/** A host whose calls, notices and stored entries the test reads; the permission answers as told. */
function fakeHost(fields: Partial<DesktopIntegrationPlatform> = {}) {
  const calls: [string, unknown][] = [];
  const shown: [string, string][] = [];
  const stored = new Map<string, string>();
  const state = { emit: () => {}, ended: 0, permission: "granted" as NotificationPermissionState };
  const platform: DesktopIntegrationPlatform = {
    inHost: true,
    call: async (command, args) => {
      calls.push([command, args]);
      return null;
    },
    listen: async (event, handler) => {
      expect(event).toBe(HIDDEN_TO_TRAY_EVENT);
      state.emit = handler;
      return async () => void state.ended++;
    },
    permission: async () => state.permission,
    show: (title, body) => void shown.push([title, body]),
    storage: { getItem: (key) => stored.get(key) ?? null, setItem: (key, value) => void stored.set(key, value) },
    ...fields,
  };
  const emit = async () => {
    state.emit();
    await flush();
  };
  return { platform, calls, shown, stored, state, emit };
}

const ja = (): UiLanguage => "ja";

it("does nothing outside the desktop host, and reads start with the system as off", async () => {
  const host = fakeHost({ inHost: false, listen: () => Promise.reject(new Error("must not subscribe")) });
  const desktop = createDesktopIntegration(host.platform);
  desktop.updateTrayLabels("en");
  desktop.applyAppIcon("inkwash");
  await desktop.listenHiddenToTray(ja)();
  await desktop.autostartControl.set(true);
  expect(await desktop.autostartControl.get()).toBe(false);
  expect(host.calls).toEqual([]);
});

it("sends the tray texts of the language and the icon design, and ignores a refusal", async () => {
  const host = fakeHost();
  const call = vi.fn((command: string, args?: Record<string, unknown>) => {
    host.calls.push([command, args]);
    return Promise.reject(`Command ${command} not found`);
  });
  const desktop = createDesktopIntegration({ ...host.platform, call });
  desktop.updateTrayLabels("zh-Hans");
  desktop.applyAppIcon("almanac");
  await flush();
  expect(host.calls).toEqual([
    ["tray_labels", { open: "打开潮井", quit: "退出", tooltip: "潮井：提醒照常运行" }],
    ["set_app_icon", { key: "almanac" }],
  ]);
});

describe("the close-to-tray notice", () => {
  it("is shown once, in the language in force at the event, and leaves the hint", async () => {
    const host = fakeHost();
    let language: UiLanguage = "en";
    createDesktopIntegration(host.platform).listenHiddenToTray(() => language);
    await flush();
    language = "ja";
    await host.emit();
    await host.emit();
    expect(host.shown.map(([title]) => title)).toEqual(["潮井はバックグラウンドで動作中です"]);
    expect(host.stored.get(TRAY_HINT_KEY)).toBe("1");
  });

  it("is not shown when the hint is stored", async () => {
    const host = fakeHost();
    host.stored.set(TRAY_HINT_KEY, "1");
    createDesktopIntegration(host.platform).listenHiddenToTray(ja);
    await flush();
    await host.emit();
    expect(host.shown).toEqual([]);
  });

  it("waits, hint unset, while notifications are not allowed, and comes at the next event once they are", async () => {
    const host = fakeHost();
    host.state.permission = "denied";
    createDesktopIntegration(host.platform).listenHiddenToTray(ja);
    await flush();
    await host.emit();
    expect([host.shown, host.stored.has(TRAY_HINT_KEY)]).toEqual([[], false]);
    host.state.permission = "granted";
    await host.emit();
    expect(host.shown).toHaveLength(1);
  });

  it.each<[string, Partial<DesktopIntegrationPlatform["storage"]>]>([
    ["the hint cannot be read", { getItem: () => { throw new Error("storage gone"); } }],
    ["the hint cannot be written", { setItem: () => { throw new Error("quota"); } }],
  ])("is shown once per run when %s", async (_, storage) => {
    const host = fakeHost();
    createDesktopIntegration({ ...host.platform, storage: { ...host.platform.storage, ...storage } }).listenHiddenToTray(ja);
    await flush();
    await host.emit();
    await host.emit();
    expect(host.shown).toHaveLength(1);
  });

  it("is shown once when two closes come before the permission answer", async () => {
    const answers: ((state: NotificationPermissionState) => void)[] = [];
    const host = fakeHost({ permission: () => new Promise((resolve) => answers.push(resolve)) });
    createDesktopIntegration(host.platform).listenHiddenToTray(ja);
    await flush();
    await host.emit();
    await host.emit();
    while (answers.length > 0) {
      answers.shift()!("granted");
      await flush();
    }
    expect(host.shown).toHaveLength(1);
  });

  it("ends its subscription only once it is in place", async () => {
    const host = fakeHost();
    let place: () => void = () => {};
    const listen: DesktopIntegrationPlatform["listen"] = (event, handler) =>
      new Promise((resolve) => (place = () => resolve(host.platform.listen(event, handler))));
    const ending = createDesktopIntegration({ ...host.platform, listen }).listenHiddenToTray(ja)();
    await flush();
    expect(host.state.ended).toBe(0);
    place();
    await ending;
    expect(host.state.ended).toBe(1);
  });
});

it("start with the system: a failed query reads as off, a failed switch reaches the caller", async () => {
  const host = fakeHost({ call: (command) => Promise.reject(`Command ${command} not allowed by ACL`) });
  const { autostartControl } = createDesktopIntegration(host.platform);
  expect(await autostartControl.get()).toBe(false);
  await expect(autostartControl.set(true)).rejects.toBe("Command plugin:autostart|enable not allowed by ACL");
});
