// Loaded after the real front end in the start bench's page (the host embeds
// it; the bare window is served the same page): reports to the stand-in's
// report hook when the page's load began, when it first painted and when the
// calendar grid first showed a label, all as epoch milliseconds. The label is
// seen by a mutation observer, in the task that inserts it: a polling timer
// runs behind the engine's other work and would see it 100–150 ms late.
// Also the start of the first frame after it (its animation-frame callbacks):
// the bench times the labels to the first damage of the window on the screen
// from there, so layout the page forces in the label's task and layout left to
// the frame count alike. Beside it, as a diagnostic, the end of that frame: a
// timer set from its animation-frame callbacks runs once the engine has laid
// it out.
const SERVICE = "@TIDEWELL_SERVICE_URL@";

const labelled = () =>
  [...document.querySelectorAll(".grid .cell:not(.out) > span:not(.hol)")].some((span) => span.textContent.trim() !== "");

function report(at, frame, drawn) {
  const paint = performance.getEntriesByName("first-contentful-paint")[0];
  void fetch(SERVICE + "/_test/report", {
    method: "POST",
    headers: { "Content-Type": "text/plain" },
    body: JSON.stringify({
      kind: "start",
      origin: performance.timeOrigin,
      paint: paint ? performance.timeOrigin + paint.startTime : 0,
      labelled: at,
      labelledFrame: frame,
      labelledDrawn: drawn,
    }),
  });
}

// First paint precedes the labels, but its entry may come a moment after them.
function reportOncePainted(at, frame, drawn) {
  if (performance.getEntriesByName("first-contentful-paint").length > 0) return report(at, frame, drawn);
  new PerformanceObserver((entries, observer) => {
    if (entries.getEntriesByName("first-contentful-paint").length === 0) return;
    observer.disconnect();
    report(at, frame, drawn);
  }).observe({ type: "paint", buffered: true });
}

function reportOnceDrawn(at) {
  requestAnimationFrame(() => {
    const frame = Date.now();
    setTimeout(() => reportOncePainted(at, frame, Date.now()), 0);
  });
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
