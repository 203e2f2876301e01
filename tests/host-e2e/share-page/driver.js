// Acts on the real front end when the test service asks, and reports what the
// page then shows. A request that needs other settings stores them, notes
// itself in the session and reloads, so the front end starts with them.
const SERVICE = "@TIDEWELL_TEST_SERVICE_URL@";
const SETTINGS_KEY = "tidewell.settings.v1";
const PENDING = "share-driver.pending";
const HANDLED = "share-driver.handled";

const report = (record) =>
  fetch(SERVICE + "/_test/report", { method: "POST", headers: { "Content-Type": "text/plain" }, body: JSON.stringify(record) });

async function until(find, what, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const found = find();
    if (found) return found;
    if (Date.now() > deadline) throw new Error("timed out waiting for " + what);
    await new Promise((wait) => setTimeout(wait, 100));
  }
}

// A React-controlled field takes a typed value through the native setter and an input event.
function type(input, value) {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, value);
  input.dispatchEvent(new Event("input", { bubbles: true }));
}

async function share(request) {
  const jump = await until(() => document.querySelector(".jump input"), "the date jump");
  type(jump, request.day);
  const day = String(Number(request.day.slice(8)));
  await until(() => document.querySelector(".detail .day-number")?.textContent === day, "the day page");
  const button = await until(() => document.querySelector(".detail .share-link"), "the share link");
  button.click();
  // The link is disabled while the dialog is open and the image is written.
  await until(() => button.disabled, "the save to start", 5000).catch(() => {});
  await until(() => !button.disabled, "the save to end", 120000);
  await report({
    kind: "shared",
    id: request.id,
    status: document.querySelector(".detail [role=status]")?.textContent ?? null,
    alert: document.querySelector(".detail [role=alert]")?.textContent ?? null,
  });
}

// Puts the focus just before the date jump and waits for the user's Tab (sent from outside, as
// keyboard focus is what lights the ring), then reports the ring the jump field shows.
async function focusRing(request) {
  const jump = await until(() => document.querySelector(".jump input"), "the date jump");
  const focusable = [...document.querySelectorAll("button, input, select, a[href]")];
  focusable[focusable.indexOf(jump) - 1].focus();
  await report({ kind: "focus-ready", id: request.id });
  await until(() => document.activeElement === jump, "the Tab into the date jump", 15000);
  const style = getComputedStyle(jump);
  await report({ kind: "focus-ring", id: request.id, outline: `${style.outlineStyle} ${style.outlineWidth}` });
}

async function handle(request) {
  const wanted = JSON.stringify(request.settings);
  if (sessionStorage.getItem(PENDING) !== wanted) {
    sessionStorage.setItem(PENDING, wanted);
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ followSystemLanguage: false, ...request.settings }));
    location.reload();
    return new Promise(() => {}); // the page goes away
  }
  await (request.action === "focus-ring" ? focusRing(request) : share(request));
}

const handled = new Set(JSON.parse(sessionStorage.getItem(HANDLED) ?? "[]"));
await report({ kind: "driver-ready" });
for (;;) {
  const all = (await (await fetch(SERVICE + "/_test/reports")).json()).map((text) => JSON.parse(text));
  for (const request of all) {
    if (request.kind !== "driver" || handled.has(request.id)) continue;
    try {
      await handle(request);
    } catch (error) {
      await report({ kind: "shared", id: request.id, error: String(error) });
    }
    handled.add(request.id);
    sessionStorage.setItem(HANDLED, JSON.stringify([...handled]));
  }
  await new Promise((wait) => setTimeout(wait, 200));
}
