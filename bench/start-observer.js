// Loaded after the real front end in the start bench's page (the host embeds
// it; the bare window is served the same page): reports to the stand-in's
// report hook when the page's load began, when it first painted and when the
// calendar grid first showed a label, all as epoch milliseconds. The label is
// seen by a mutation observer, in the task that inserts it: a polling timer
// runs behind the engine's other work and would see it 100–150 ms late.
const SERVICE = "@TIDEWELL_SERVICE_URL@";

const labelled = () =>
  [...document.querySelectorAll(".grid .cell:not(.out) > span:not(.hol)")].some((span) => span.textContent.trim() !== "");

function report(at) {
  const paint = performance.getEntriesByName("first-contentful-paint")[0];
  void fetch(SERVICE + "/_test/report", {
    method: "POST",
    headers: { "Content-Type": "text/plain" },
    body: JSON.stringify({
      kind: "start",
      origin: performance.timeOrigin,
      paint: paint ? performance.timeOrigin + paint.startTime : 0,
      labelled: at,
    }),
  });
}

// First paint precedes the labels, but its entry may come a moment after them.
function reportOncePainted(at) {
  if (performance.getEntriesByName("first-contentful-paint").length > 0) return report(at);
  new PerformanceObserver((entries, observer) => {
    if (entries.getEntriesByName("first-contentful-paint").length === 0) return;
    observer.disconnect();
    report(at);
  }).observe({ type: "paint", buffered: true });
}

if (labelled()) {
  reportOncePainted(Date.now());
} else {
  const watch = new MutationObserver(() => {
    if (!labelled()) return;
    watch.disconnect();
    reportOncePainted(Date.now());
  });
  watch.observe(document, { childList: true, subtree: true, characterData: true });
}
