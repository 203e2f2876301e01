// Loaded after the real front end in the start bench's page (the host embeds
// it; the bare window is served the same page): reports to the stand-in's
// report hook when the page's load began, when it first painted and when the
// calendar grid first showed a label, all as epoch milliseconds. The label is
// seen by a mutation observer, in the task that inserts it: a polling timer
// runs behind the engine's other work and would see it 100–150 ms late.
// Beside it, as a diagnostic, the end of the frame that draws the label: a
// timer set from that frame's animation-frame callbacks runs once the engine
// has laid it out. Layout that the page forces before the label's task ends
// counts in the label's time; layout left to the frame counts only here.
const SERVICE = "@TIDEWELL_SERVICE_URL@";

const labelled = () =>
  [...document.querySelectorAll(".grid .cell:not(.out) > span:not(.hol)")].some((span) => span.textContent.trim() !== "");

function report(at, drawn) {
  const paint = performance.getEntriesByName("first-contentful-paint")[0];
  void fetch(SERVICE + "/_test/report", {
    method: "POST",
    headers: { "Content-Type": "text/plain" },
    body: JSON.stringify({
      kind: "start",
      origin: performance.timeOrigin,
      paint: paint ? performance.timeOrigin + paint.startTime : 0,
      labelled: at,
      labelledDrawn: drawn,
    }),
  });
}

// First paint precedes the labels, but its entry may come a moment after them.
function reportOncePainted(at, drawn) {
  if (performance.getEntriesByName("first-contentful-paint").length > 0) return report(at, drawn);
  new PerformanceObserver((entries, observer) => {
    if (entries.getEntriesByName("first-contentful-paint").length === 0) return;
    observer.disconnect();
    report(at, drawn);
  }).observe({ type: "paint", buffered: true });
}

function reportOnceDrawn(at) {
  requestAnimationFrame(() => setTimeout(() => reportOncePainted(at, Date.now()), 0));
}

if (labelled()) {
  reportOnceDrawn(Date.now());
} else {
  const watch = new MutationObserver(() => {
    if (!labelled()) return;
    watch.disconnect();
    reportOnceDrawn(Date.now());
  });
  watch.observe(document, { childList: true, subtree: true, characterData: true });
}
