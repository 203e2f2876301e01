// The fake desktop host itself: later journeys rely on it answering and emitting as the host does.
import { expect, test } from "./fixtures";
import { BRIDGE_GLOBAL } from "./fakeHost";

test.describe("the fake desktop host", () => {
  test.use({ hostBridge: { answers: { set_app_icon: { error: "refused" } } } });

  test("records calls, answers as the host, delivers events and carries notifications", async ({ page, host }) => {
    await page.goto("/");
    // The shell's own calls come first (its subscription last); the journey's follow.
    await expect.poll(() => host!.callsOf("plugin:event|listen")).toHaveLength(1);
    const shellCalls = (await host!.calls()).length;
    const seen = await page.evaluate(async (name) => {
      type Bridge = {
        invoke(command: string, args?: object): Promise<unknown>;
        transformCallback(handler: (message: unknown) => void): number;
      };
      const bridge = (window as unknown as Record<string, Bridge>)[name]!;
      const events: unknown[] = [];
      const handler = bridge.transformCallback((message) => events.push(message));
      const eventId = await bridge.invoke("plugin:event|listen", {
        event: "tidewell://hidden-to-tray",
        target: { kind: "Any" },
        handler,
      });
      const refusal = await bridge.invoke("set_app_icon", { key: "almanac" }).catch((error: unknown) => error);
      const unknown = await bridge.invoke("plugin:dialog|message").catch((error: unknown) => error);
      new Notification("Title", { body: "Body" });
      Object.assign(window, { seenEvents: events });
      return { eventId, refusal, unknown, version: await bridge.invoke("plugin:app|version"), permission: Notification.permission };
    }, BRIDGE_GLOBAL);
    expect(seen).toEqual({
      eventId: 2,
      refusal: "refused",
      unknown: "Command plugin:dialog|message not allowed by ACL",
      version: "1.0.1",
      permission: "granted",
    });

    await host!.emit("tidewell://hidden-to-tray");
    expect(await page.evaluate(() => (window as unknown as { seenEvents: unknown[] }).seenEvents)).toEqual([
      { event: "tidewell://hidden-to-tray", id: 2, payload: null },
    ]);
    expect((await host!.callsOf("plugin:notification|notify"))[0]).toEqual({ options: { body: "Body", title: "Title" } });
    expect((await host!.calls()).slice(shellCalls, shellCalls + 5).map((call) => call.command)).toEqual([
      "plugin:event|listen",
      "set_app_icon",
      "plugin:dialog|message",
      "plugin:notification|notify",
      "plugin:app|version",
    ]);
  });
});

test.describe("the fake desktop host's secret store and machine name", () => {
  const invokeAll = ([name, steps]: readonly [string, readonly (readonly [string, object?])[]]) =>
    Promise.all(
      steps.map(([command, args]) =>
        (window as unknown as Record<string, { invoke(c: string, a?: object): Promise<unknown> }>)[name]!
          .invoke(command, args)
          .catch((error: unknown) => ({ error })),
      ),
    );

  test.describe("with a store", () => {
    test.use({ hostBridge: {} });
    test("keeps the token across a reload until deleted, and refuses a missing token", async ({ page }) => {
      await page.goto("/");
      expect(
        await page.evaluate(invokeAll, [BRIDGE_GLOBAL, [["plugin:secret|get"], ["plugin:secret|set", { token: "T-1" }],
          ["plugin:secret|set", {}]]] as const),
      ).toEqual([null, null, { error: "invalid args `token` for command `set`: not a text" }]);
      await page.reload();
      expect(
        await page.evaluate(invokeAll, [BRIDGE_GLOBAL, [["plugin:secret|get"], ["plugin:secret|delete"], ["plugin:secret|get"]]] as const),
      ).toEqual(["T-1", null, null]);
    });
  });

  test.describe("without a store", () => {
    test.use({ hostBridge: { secretStoreRefuses: "no keyring" } });
    test("refuses every secret call as the host does", async ({ page }) => {
      await page.goto("/");
      expect(await page.evaluate(invokeAll, [BRIDGE_GLOBAL, [["plugin:secret|get"], ["plugin:secret|set", { token: "T" }]]] as const)).toEqual([
        { error: "secret store unavailable: no keyring" },
        { error: "secret store unavailable: no keyring" },
      ]);
    });
  });
});
