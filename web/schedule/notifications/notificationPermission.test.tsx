import { act } from "react";
import { createRoot } from "react-dom/client";
import { readNotificationPermission, type NotificationPermissionState } from "./notificationPermission";
import type { NotificationPlatform } from "./notificationPlatform";
import { useNotificationPermissionState, type NotificationPermissionView } from "./useNotificationPermissionState";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

const platform = (fields: Partial<NotificationPlatform>): NotificationPlatform => ({
  inHost: true,
  pagePermission: () => "default",
  isPermissionGranted: async () => false,
  requestPermission: async () => "denied",
  show: () => {},
  ...fields,
});
const fail = () => Promise.reject(new Error("service gone"));

describe("readNotificationPermission", () => {
  it.each<[string, Partial<NotificationPlatform>, boolean, NotificationPermissionState]>([
    ["the page's own grant", { pagePermission: () => "granted", isPermissionGranted: fail }, false, "granted"],
    ["the page's own refusal, not asking", { pagePermission: () => "denied", isPermissionGranted: async () => true }, false, "denied"],
    ["the service's grant while the page is undecided", { isPermissionGranted: async () => true }, false, "granted"],
    ["the service cannot say", { isPermissionGranted: async () => null }, false, "denied"],
    ["asking, the user grants", { requestPermission: async () => "granted" }, true, "granted"],
    ["asking, the user leaves it undecided", { requestPermission: async () => "default" }, true, "denied"],
    ["the query fails", { isPermissionGranted: fail }, false, "unavailable"],
    ["the request fails", { requestPermission: fail }, true, "unavailable"],
    ["outside the host", { inHost: false, pagePermission: () => "granted" }, true, "unavailable"],
  ])("%s → %s", async (_, fields, ask, expected) => {
    expect(await readNotificationPermission(platform(fields), ask)).toBe(expected);
  });
});

describe("useNotificationPermissionState", () => {
  it("starts unavailable, reads when the screen opens and on every window focus, and asks on request", async () => {
    const answers: NotificationPermissionState[] = ["denied", "granted", "denied"];
    const read = vi.fn(async (_ask: boolean) => answers.shift() ?? "unavailable");
    const seen: NotificationPermissionView[] = [];
    function Probe() {
      seen.push(useNotificationPermissionState(read));
      return null;
    }
    const root = createRoot(document.createElement("div"));
    await act(async () => root.render(<Probe />));
    expect(seen[0]).toMatchObject({ permission: "unavailable", answered: false });
    expect(seen.at(-1)).toMatchObject({ permission: "denied", answered: true });

    await act(async () => window.dispatchEvent(new Event("focus")));
    expect(seen.at(-1)!.permission).toBe("granted");

    await act(async () => seen.at(-1)!.request());
    expect(seen.at(-1)!.permission).toBe("denied");
    expect(read.mock.calls.map(([ask]) => ask)).toEqual([false, false, true]);

    await act(async () => root.unmount());
    window.dispatchEvent(new Event("focus"));
    expect(read).toHaveBeenCalledTimes(3);
  });

  it("shows the newest read's answer when an older one arrives later", async () => {
    const pending: ((state: NotificationPermissionState) => void)[] = [];
    const read = (_ask: boolean) => new Promise<NotificationPermissionState>((resolve) => pending.push(resolve));
    let view: NotificationPermissionView | undefined;
    function Probe() {
      view = useNotificationPermissionState(read);
      return null;
    }
    const root = createRoot(document.createElement("div"));
    await act(async () => root.render(<Probe />));
    await act(async () => window.dispatchEvent(new Event("focus")));
    await act(async () => pending[1]!("granted"));
    await act(async () => pending[0]!("denied"));
    expect(view!.permission).toBe("granted");
    await act(async () => root.unmount());
  });
});
