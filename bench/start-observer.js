// Loaded after the real front end in the start bench's host (bench-host):
// reports to the stand-in's report hook when the page's load began, when it
// first painted and when the calendar grid first showed a label, all as epoch
// milliseconds. It
// polls as the bare window's probe does, so the two figures compare.
const SERVICE = "@TIDEWELL_SERVICE_URL@";

const labelled = () =>
  [...document.querySelectorAll(".grid .cell:not(.out) > span:not(.hol)")].some((span) => span.textContent.trim() !== "");

function check() {
  if (!labelled()) {
    setTimeout(check, 10);
    return;
  }
  const at = Date.now();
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
check();
