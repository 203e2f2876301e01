// Runs first (a classic script), so it sees every policy violation of the page.
const SERVICE = "@TIDEWELL_TEST_SERVICE_URL@";
window.report = (record) =>
  fetch(SERVICE + "/_test/report", { method: "POST", headers: { "Content-Type": "text/plain" }, body: JSON.stringify(record) });
document.addEventListener("securitypolicyviolation", (e) =>
  window.report({ kind: "violation", directive: e.effectiveDirective, blocked: e.blockedURI }),
);

// Two subscriptions to the host's close-to-tray event through the bridge, as
// the front end makes them. The first reports every event; the second ends its
// subscription after its first event but keeps its callback, so any later
// delivery to it would show that the host kept sending.
const HIDDEN_TO_TRAY = "tidewell://hidden-to-tray";
const bridge = window.__TIDEWELL_BRIDGE__;
async function listen(onEvent) {
  const handler = bridge.transformCallback(onEvent);
  return bridge.invoke("plugin:event|listen", { event: HIDDEN_TO_TRAY, target: { kind: "Any" }, handler });
}
window.listening = bridge
  ? (async () => {
      await listen(({ event, payload }) => window.report({ kind: "host-event", event, payload }));
      // An event may still come while the host has not yet taken the unlisten;
      // only deliveries after it answered count.
      let first = true;
      let ended = false;
      const onceId = await listen(async ({ event, id }) => {
        if (!first && !ended) return;
        window.report({ kind: "host-event-once", event, id });
        if (!first) return;
        first = false;
        await bridge.invoke("plugin:event|unlisten", { event: HIDDEN_TO_TRAY, eventId: onceId });
        ended = true;
      });
    })()
  : Promise.resolve();

// What a screen that follows the date listens for: the page hidden and shown
// again with the window, and the window's focus.
document.addEventListener("visibilitychange", () => window.report({ kind: "visibility", state: document.visibilityState }));
window.addEventListener("focus", () => window.report({ kind: "window-focus" }));
