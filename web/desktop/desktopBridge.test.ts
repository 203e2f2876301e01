import { BRIDGE_GLOBAL, type HostBridge, type HostEvent } from "./hostBridge";
import { callHost, NO_DESKTOP_HOST } from "./callHost";
import { listenHostEvent } from "./listenHostEvent";

/** A bridge whose calls the test answers one by one, in any order. */
function installBridge() {
  const calls: { command: string; args: unknown; options: unknown; settle: (outcome: { ok?: unknown; error?: string }) => void }[] = [];
  const callbacks = new Map<number, (message: HostEvent) => void>();
  let next = 7;
  const bridge: HostBridge = {
    invoke: (command, args, options) =>
      new Promise((resolve, reject) =>
        calls.push({
          command,
          args,
          options,
          settle: (outcome) => ("error" in outcome ? reject(outcome.error) : resolve(outcome.ok)),
        }),
      ),
    transformCallback: (handler) => {
      callbacks.set(next, handler);
      return next++;
    },
    unregisterCallback: (id) => void callbacks.delete(id),
    runCallback: (id, message) => callbacks.get(id)?.(message),
  };
  Object.assign(globalThis, { [BRIDGE_GLOBAL]: bridge });
  return { bridge, calls, callbacks };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

afterEach(() => {
  delete (globalThis as Record<string, unknown>)[BRIDGE_GLOBAL];
});

describe("callHost", () => {
  it("resolves and rejects each call with its own answer, whatever the order", async () => {
    const { calls } = installBridge();
    const version = callHost("plugin:app|version");
    const bytes = new Uint8Array([1, 2]);
    const write = callHost("plugin:fs|write_file", bytes, { headers: { path: "%2Ftmp%2Fa.png", options: "{}" } });
    expect(calls.map(({ command, args, options }) => [command, args, options])).toEqual([
      ["plugin:app|version", {}, undefined],
      ["plugin:fs|write_file", bytes, { headers: { path: "%2Ftmp%2Fa.png", options: "{}" } }],
    ]);
    calls[1]!.settle({ error: "forbidden path: /tmp/a.png" });
    calls[0]!.settle({ ok: "1.0.1" });
    await expect(write).rejects.toBe("forbidden path: /tmp/a.png");
    await expect(version).resolves.toBe("1.0.1");
  });

  it("rejects at once without a host", async () => {
    await expect(callHost("plugin:app|version")).rejects.toBe(NO_DESKTOP_HOST);
  });
});

describe("listenHostEvent", () => {
  it("subscribes for any target, delivers records, and unsubscribes handler first then host", async () => {
    const { bridge, calls, callbacks } = installBridge();
    const seen: HostEvent[] = [];
    const pending = listenHostEvent("tidewell://hidden-to-tray", (message) => seen.push(message));
    expect(calls[0]).toMatchObject({
      command: "plugin:event|listen",
      args: { event: "tidewell://hidden-to-tray", target: { kind: "Any" }, handler: 7 },
    });
    calls[0]!.settle({ ok: 3 });
    const unsubscribe = await pending;

    bridge.runCallback(7, { event: "tidewell://hidden-to-tray", id: 3, payload: null });
    expect(seen).toEqual([{ event: "tidewell://hidden-to-tray", id: 3, payload: null }]);

    const ended = unsubscribe();
    expect(callbacks.has(7)).toBe(false);
    expect(calls[1]).toMatchObject({
      command: "plugin:event|unlisten",
      args: { event: "tidewell://hidden-to-tray", eventId: 3 },
    });
    calls[1]!.settle({ ok: null });
    await ended;
  });

  it("leaves no handler behind when the host refuses the subscription", async () => {
    const { calls, callbacks } = installBridge();
    const pending = listenHostEvent("tidewell://hidden-to-tray", () => {});
    await flush();
    calls[0]!.settle({ error: "Command plugin:event|listen not allowed by ACL" });
    await expect(pending).rejects.toBe("Command plugin:event|listen not allowed by ACL");
    expect(callbacks.size).toBe(0);
  });
});
