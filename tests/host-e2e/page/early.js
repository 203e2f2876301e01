// Runs first (a classic script), so it sees every policy violation of the page.
const SERVICE = "@TIDEWELL_TEST_SERVICE_URL@";
window.report = (record) =>
  fetch(SERVICE + "/_test/report", { method: "POST", headers: { "Content-Type": "text/plain" }, body: JSON.stringify(record) });
document.addEventListener("securitypolicyviolation", (e) =>
  window.report({ kind: "violation", directive: e.effectiveDirective, blocked: e.blockedURI }),
);
// The host's event registry, as the bridge will install it: every event the
// host emits is reported.
window.__TIDEWELL_EVENTS__ = {
  emit: ({ event, payload }) => window.report({ kind: "host-event", event, payload }),
};
