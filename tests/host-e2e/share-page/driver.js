// Acts on the real front end when the test service asks, and reports what the
// page then shows. A request that needs other settings (or stored reminders)
// stores them, notes itself in the session and reloads, so the front end
// starts with them.
const SERVICE = "@TIDEWELL_TEST_SERVICE_URL@";
const SETTINGS_KEY = "tidewell.settings.v1";
const REMINDERS_KEY = "tidewell.reminders.v1";
const EVENTS_KEY = "tidewell.events.v1";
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

const allReports = async () => (await (await fetch(SERVICE + "/_test/reports")).json()).map((text) => JSON.parse(text));

async function untilReported(match, what, timeout = 60000) {
  const deadline = Date.now() + timeout;
  while (!(await allReports()).some(match)) {
    if (Date.now() > deadline) throw new Error("timed out waiting for " + what);
    await new Promise((wait) => setTimeout(wait, 100));
  }
}

// Native setter and change event, as a user's pick reaches a React-controlled select.
function choose(select, value) {
  Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, value);
  select.dispatchEvent(new Event("change", { bubbles: true }));
}

const frames = (n) => new Promise((done) => {
  const next = (left) => (left === 0 ? done() : requestAnimationFrame(() => next(left - 1)));
  next(n);
});

const rectOf = (element) => {
  const { x, y, width, height } = element.getBoundingClientRect();
  return { x, y, width, height };
};

// The reminder editor in the real engine. First a stored Gregorian birthday is opened (a short
// sheet), made taller (a lunar date in a leap month) and short again, with the test's screenshot
// after each step: the first and last steps draw the same sheet, so any difference around it is
// paint left behind. Then a new birthday is switched to the Gregorian calendar, where its date
// field has nothing to show.
async function reminderEditor(request) {
  const tab = await until(() => [...document.querySelectorAll("nav[aria-label=tabs] button")].find((b) => b.textContent.includes("Events")), "the Events tab");
  tab.click();
  const step = async (name, sheet, change) => {
    change();
    document.activeElement?.blur();
    await frames(3);
    const date = sheet.querySelector("input[type=date]");
    await report({ kind: "editor", step: name, id: request.id, sheet: rectOf(sheet), date: date && rectOf(date), value: date?.value });
    await untilReported((r) => r.kind === "driver" && r.action === "go" && r.editor === request.id && r.step === name, "the test's go");
  };
  const openSheet = async (label) => {
    const opener = await until(() => [...document.querySelectorAll("button")].find((b) => b.textContent.includes(label)), label);
    opener.click();
    return until(() => document.querySelector("[role=dialog]"), "the reminder sheet");
  };

  const stored = await openSheet(request.reminders[0].title);
  const calendar = stored.querySelectorAll("select")[1];
  await step("short", stored, () => {});
  await step("tall", stored, () => {
    choose(calendar, "lunar");
    stored.querySelector("input[type=checkbox]").click();
  });
  await step("short again", stored, () => choose(calendar, "gregorian"));
  [...stored.querySelectorAll("button")].find((b) => b.textContent === "Cancel").click();
  await until(() => !document.querySelector("[role=dialog]"), "the sheet to close");

  const added = await openSheet("New reminder");
  choose(added.querySelector("select"), "birthday");
  await step("new Gregorian birthday", added, () => choose(added.querySelectorAll("select")[1], "gregorian"));
}

// The screens that the larger text sizes strain most, one after another, each held until the
// test has taken its screenshot: the Events tab, the year view and the search sheet with results.
async function screens(request) {
  const step = async (name) => {
    await frames(3);
    await report({ kind: "screen", step: name, id: request.id });
    await untilReported((r) => r.kind === "driver" && r.action === "go" && r.screens === request.id && r.step === name, "the test's go");
  };
  const tabs = await until(() => [...document.querySelectorAll("nav[aria-label=tabs] button")], "the tabs");
  tabs[2].click();
  await until(() => document.querySelector(".sched-row"), "the Events tab's rows");
  await step("events");
  tabs[0].click();
  const year = await until(() => document.querySelectorAll(".cal-bar .seg button")[2], "the view switch");
  year.click();
  await until(() => document.querySelector(".year .mini"), "the year view");
  await step("year");
  document.querySelectorAll(".cal-bar > .pill-btn")[1]?.click();
  const query = await until(() => document.querySelector(".search-head input"), "the search field");
  type(query, request.query);
  await until(() => document.querySelector(".search-row"), "the search results");
  await step("search");
}

async function handle(request) {
  if (request.action === "go") return; // read by the action it lets go on
  const wanted = JSON.stringify([request.settings, request.reminders, request.events]);
  if (sessionStorage.getItem(PENDING) !== wanted) {
    sessionStorage.setItem(PENDING, wanted);
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ followSystemLanguage: false, ...request.settings }));
    if (request.reminders) localStorage.setItem(REMINDERS_KEY, JSON.stringify(request.reminders));
    if (request.events) localStorage.setItem(EVENTS_KEY, JSON.stringify(request.events));
    location.reload();
    return new Promise(() => {}); // the page goes away
  }
  if (request.action === "focus-ring") return focusRing(request);
  if (request.action === "reminder-editor") return reminderEditor(request);
  if (request.action === "screens") return screens(request);
  await share(request);
}

const handled = new Set(JSON.parse(sessionStorage.getItem(HANDLED) ?? "[]"));
await report({ kind: "driver-ready" });
for (;;) {
  for (const request of await allReports()) {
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
