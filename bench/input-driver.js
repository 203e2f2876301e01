// The input bench's side in the page (bench/input_bench.py), loaded after the
// start observer. It acts only when the bench has asked for a session before
// the host started, so the start bench's pages never run it. It never clicks
// or types itself: the bench sends real input events to the window, and this
// script only prepares the page, tells where to click and times what the
// page then does, from the input's arrival to the first paint after the page
// has settled. That paint is only where the bench starts to look: it times
// each input to the X server's damage that shows its result.
const INPUT_SERVICE = "@TIDEWELL_SERVICE_URL@";
const HANDLED = "input-driver.handled";
// A change counts as settled once the page has not changed for this long.
const QUIET_MS = 400;

const post = (record) =>
  fetch(INPUT_SERVICE + "/_test/report", { method: "POST", headers: { "Content-Type": "text/plain" }, body: JSON.stringify(record) });
const allReports = async () => (await (await fetch(INPUT_SERVICE + "/_test/reports")).json()).map((text) => JSON.parse(text));
const epoch = () => performance.timeOrigin + performance.now();
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function until(find, what, timeout = 60000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const found = find();
    if (found) return found;
    if (Date.now() > deadline) throw new Error("timed out waiting for " + what);
    await sleep(50);
  }
}

// What the bench may point at and wait for, by name: the page's policy allows
// no script from text.
const dayCell = (n) => document.querySelectorAll(".grid .cell:not(.out):not(:disabled)")[n];
const TARGETS = {
  calendarTab: () => [...document.querySelectorAll("nav.tabbar button")][0],
  eventsTab: () => [...document.querySelectorAll("nav.tabbar button")][2],
  newEvent: () => document.querySelector(".sched-actions button"),
  titleField: () => document.querySelector("[role=dialog] input"),
  search: () => [...document.querySelectorAll(".cal-bar button")].find((b) => b.textContent.includes("🔍")),
  day: dayCell,
  monthTitle: () => document.querySelector(".cal-head h2"),
  dateField: () => document.querySelector(".cal-bar input[type=date]"),
  pane: () => document.querySelector(".cal-detail"),
};
const searchField = () => document.querySelector(".search-sheet .search-head input");
const DONE = {
  calendarShown: () => document.querySelector(".cal-bar") !== null,
  // The Events screen in sight, not one standing by out of sight for the pointer resting on its tab.
  eventsShown: () => [...document.querySelectorAll(".sched-head")].some((head) => !head.closest('[aria-hidden="true"]')),
  sheetOpen: () => document.querySelector("[role=dialog] input") !== null,
  sheetClosed: () => document.querySelector("[role=dialog]") === null,
  searchShown: () => searchField() !== null,
  searchTyped: (text) => searchField()?.value === text,
  searchClosed: () => document.querySelector(".search-sheet") === null,
  daySelected: (n) => dayCell(n)?.getAttribute("aria-selected") === "true",
  anything: () => true,
  retitled: () => true,
  swapped: () => true,
};

const calendarLabelled = () =>
  [...document.querySelectorAll(".grid .cell:not(.out) > span:not(.hol)")].some((span) => span.textContent.trim() !== "");

// Waits until the page has not changed for `quiet` ms.
function settled(quiet) {
  return new Promise((done) => {
    let last = performance.now();
    const watch = new MutationObserver(() => (last = performance.now()));
    watch.observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
    const check = setInterval(() => {
      if (performance.now() - last < quiet) return;
      clearInterval(check);
      watch.disconnect();
      done();
    }, 50);
  });
}

// Drawing ahead happens in a box out of sight (hidden, inert, aria-hidden),
// added and taken down again in one task: nothing of it reaches the screen,
// so it is no change of the page's.
const outOfSight = (node) => node instanceof Element && node.matches('[aria-hidden="true"][inert]');
// An attribute set again to the value it had (React sets an input's type and
// name again whenever it draws the input) changes nothing on the screen.
const unchanged = (record) =>
  record.type === "attributes" && record.target.getAttribute(record.attributeName) === record.oldValue;
const seen = (record) =>
  !unchanged(record) &&
  !(record.target instanceof Element ? record.target : record.target.parentElement)?.closest('[aria-hidden="true"][inert]') &&
  !(record.type === "childList" && [...record.addedNodes, ...record.removedNodes].every(outOfSight) &&
    record.addedNodes.length + record.removedNodes.length > 0);

// The records and settings a session asks for are stored, then the page
// reloads so the front end starts with them (each load is a new page life).
async function load(request) {
  const records = request.records ? await (await fetch(INPUT_SERVICE + "/" + request.records)).json() : { events: [], reminders: [] };
  localStorage.clear();
  localStorage.setItem("tidewell.settings.v1", JSON.stringify({ language: "en", region: "taiwan", followSystemLanguage: false }));
  localStorage.setItem("tidewell.events.v1", JSON.stringify(records.events));
  localStorage.setItem("tidewell.reminders.v1", JSON.stringify(records.reminders));
  return "reload";
}

async function ready(request) {
  await until(calendarLabelled, "the labelled calendar");
  // Past the first view's late work (year files, pack prefetch, first planning).
  await sleep(request.settleMs ?? 3000);
  await settled(1000);
  await post({ kind: "input-ready", id: request.id, events: JSON.parse(localStorage.getItem("tidewell.events.v1") ?? "[]").length });
}

// Where the bench is to click: the middle of the element `target` finds, in
// the page's coordinates (the bench adds the window's offset, which it learns
// from a real pointer move).
async function where(request) {
  const element = await until(() => TARGETS[request.target](request.arg), request.target, 10000);
  const box = element.getBoundingClientRect();
  await post({ kind: "input-where", id: request.id, x: box.x + box.width / 2, y: box.y + box.height / 2 });
}

async function calibrate(request) {
  const moved = await new Promise((done) =>
    addEventListener("mousemove", (event) => done({ x: event.clientX, y: event.clientY }), { once: true, capture: true }),
  );
  await post({ kind: "input-calibrated", id: request.id, ...moved });
}

/**
 * Times the next real input (of the kind `on` names, "mousedown" or
 * "keydown", when given): from its arrival (the capture of its first DOM
 * event) to the first paint after the last change, once `done` holds and the
 * page has been still for QUIET_MS. A paint is taken as the end of the
 * animation frame that follows a change (a task posted from that frame's
 * callback, once the frame's own work is done). That figure stays only as a
 * diagnostic: the engine draws later, on a timer and in processes of its
 * own, so the bench looks for the X damage that shows the change from the
 * start of the first frame after it (`resultFrameAt`), the earliest the
 * change can be drawn. Also notes the planning passes the page measured
 * meanwhile and whether each began before that paint.
 */
async function timeInput(request) {
  const finished = () => DONE[request.done](request.arg);
  let inputAt = 0;
  let lastChange = 0;
  let lastPaint = -1;
  // A timer, not a message port: the engine carries port messages through
  // another process, so one comes back behind any task queued meanwhile.
  // For the trace: each frame's start, its callbacks' run and the end of its work, from the input.
  const frames = [];
  // Every frame's callback after a change, as epoch ms.
  const frameTimes = [];
  const afterNextPaint = () =>
    requestAnimationFrame((frameStart) => {
      frameTimes.push(epoch());
      const frame = { start: Math.round(performance.timeOrigin + frameStart - inputAt), raf: Math.round(epoch() - inputAt) };
      frames.push(frame);
      setTimeout(() => {
        lastPaint = epoch();
        frame.done = Math.round(lastPaint - inputAt);
      }, 0);
    });
  const onInput = (event) => {
    if (inputAt !== 0 || !event.isTrusted || (request.on && event.type !== request.on)) return;
    inputAt = epoch();
    lastChange = inputAt;
    // The control: the smallest change the page can paint, its month title's text set again.
    if (request.done === "retitled") {
      const title = TARGETS.monthTitle();
      title.textContent = title.textContent;
    }
    if (request.done === "swapped") swapFloor();
    afterNextPaint();
  };
  const kinds = ["mousedown", "keydown"];
  for (const kind of kinds) addEventListener(kind, onInput, { capture: true });
  // What changed when, for a profile of the interaction (INPUT_BENCH_TRACE).
  const changes = [];
  const observer = new MutationObserver((all) => {
    if (inputAt === 0) return;
    const records = all.filter(seen);
    if (records.length === 0) return;
    lastChange = epoch();
    const target = records[0].target;
    changes.push({ at: Math.round(lastChange - inputAt), what: `${records[0].type} ${target.nodeName}.${target.className ?? ""}${records.map((r) => r.attributeName ?? "").join(" ")}`.slice(0, 80) });
    afterNextPaint();
  });
  observer.observe(document, { subtree: true, childList: true, characterData: true, attributes: true, attributeOldValue: true });
  performance.clearMeasures();
  await post({ kind: "input-armed", id: request.id });
  try {
    await until(
      () => inputAt !== 0 && lastPaint >= lastChange && epoch() - lastChange >= QUIET_MS && finished(),
      request.done,
      30000,
    );
  } finally {
    observer.disconnect();
    for (const kind of kinds) removeEventListener(kind, onInput, { capture: true });
  }
  const measures = performance.getEntriesByType("measure").map((entry) => `${entry.name} @${Math.round(performance.timeOrigin + entry.startTime - inputAt)} ${Math.round(entry.duration)}ms`);
  const planning = performance.getEntriesByName("notification planning").map((entry) => ({
    ms: entry.duration,
    at: Math.round(performance.timeOrigin + entry.startTime - inputAt),
    beforePaint: performance.timeOrigin + entry.startTime < lastPaint && performance.timeOrigin + entry.startTime >= inputAt,
  }));
  const resultFrameAt = Math.min(...frameTimes.filter((at) => at >= lastChange));
  await post({ kind: "input-timed", id: request.id, inputAt, paintAt: lastPaint, lastChange, resultFrameAt, planning, changes: changes.slice(-8), measures, frames: frames.slice(-6) });
}

// The longest main-thread task from the first labelled calendar on: a timer due
// every TICK_MS runs late by as long as a task held the thread past its time,
// so its lateness is each task's length to within TICK_MS (the engine offers
// no long-task entries). The driver's own work counts too; it is small.
// What the task was is told from what ran in it: the page's callbacks of each
// kind (idle, timer, animation frame) are timed as they run, the inputs'
// events are noted as they arrive, and the page's own measures are kept.
const TICK_MS = 10;
// Callbacks and measures shorter than this are not kept: they could not be a long task's bulk.
const NOTED_MS = 8;
const KEPT = 200;
// How long after a long task what ran in it is told.
const TELL_AFTER_MS = 50;
let longestTask = { ms: 0, at: 0, what: [] };
// Every task over LONG_MS is kept too, the longest KEPT_TASKS of them, with the span it
// ran late over: the bench takes out of each the time the machine itself was stopped,
// which only it sees, and a life's longest task of the page's may then be another one.
const LONG_MS = 20;
const KEPT_TASKS = 20;
const longTasks = [];
let labelledAt = Infinity;
// What ran lately: { what, start, end } in epoch ms, newest last.
const ran = [];
const note = (entry) => {
  ran.push(entry);
  if (ran.length > KEPT) ran.shift();
};

// The page's callbacks, timed: the page looks these up when it calls them, so wrapping them here catches its own.
function timeCallbacks(name, kind) {
  const original = globalThis[name];
  if (typeof original !== "function") return;
  globalThis[name] = function (...args) {
    const callback = args[0];
    if (typeof callback === "function") {
      args[0] = function (...given) {
        const start = epoch();
        try {
          return callback.apply(this, given);
        } finally {
          const end = epoch();
          if (end - start >= NOTED_MS && start >= labelledAt) note({ what: kind, start, end });
        }
      };
    }
    return original.apply(this, args);
  };
}
if ((await allReports()).some((r) => r.kind === "input-session")) {
  timeCallbacks("requestIdleCallback", "idle callback");
  timeCallbacks("setTimeout", "timer");
  timeCallbacks("requestAnimationFrame", "animation frame");
  // An input's own handling begins with its first event: the driver listens first, in the capture phase.
  for (const kind of ["mousedown", "mouseup", "click", "keydown", "keyup", "input", "pointerover", "mouseover"])
    addEventListener(kind, (event) => event.isTrusted && epoch() >= labelledAt && note({ what: `input ${kind} on ${describe(event.target)}`, start: epoch(), end: epoch() }), { capture: true });
  // React runs its work from message-port tasks, which the page set up before this script: a post says React's work comes next.
  const postToPort = MessagePort.prototype.postMessage;
  let reactNotedAt = 0;
  MessagePort.prototype.postMessage = function (...args) {
    const now = epoch();
    if (now >= labelledAt && now - reactNotedAt > TICK_MS) {
      reactNotedAt = now;
      note({ what: "React's work asked for", start: now, end: now });
    }
    return postToPort.apply(this, args);
  };
  // A task's changes to the page are seen at its end (a drawing's commit says what it drew).
  new MutationObserver((records) => {
    if (epoch() < labelledAt) return;
    const target = records[0].target instanceof Element ? records[0].target : records[0].target.parentElement;
    const hidden = target?.closest('[aria-hidden="true"]') ? " (out of sight)" : "";
    note({ what: `changes to ${describe(target)}${hidden} ×${records.length}`, start: epoch(), end: epoch() });
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
  // A fetch's answer: what the page does with it follows in the same task or the next.
  const fetchOriginal = globalThis.fetch;
  globalThis.fetch = function (input, ...rest) {
    const answer = fetchOriginal.call(this, input, ...rest);
    const url = String(input?.url ?? input);
    if (!url.includes("/_test/")) answer.then(() => epoch() >= labelledAt && note({ what: `answer to ${url.replace(/^.*\/\/[^/]*/, "").slice(0, 60)}`, start: epoch(), end: epoch() }), () => {});
    return answer;
  };
  // The page's own measures (a planning pass, a step it names).
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      const start = performance.timeOrigin + entry.startTime;
      if (entry.duration >= NOTED_MS && start >= labelledAt) note({ what: `measure ${entry.name}`, start, end: start + entry.duration });
    }
  }).observe({ type: "measure" });
}

function describe(target) {
  if (!(target instanceof Element)) return target?.nodeName ?? "?";
  const label = (target.getAttribute("aria-label") ?? target.textContent ?? "").trim().slice(0, 24);
  return `${target.nodeName.toLowerCase()}${target.className ? "." + String(target.className).split(" ")[0] : ""}${label ? ` "${label}"` : ""}`;
}

// What ran in the task that held the thread from about `from` to `to` (epoch ms):
// the callbacks and measures that took a good part of it, and the moments
// (inputs, changes, answers, React's work asked for) within it. With no
// callback or measure of the page's, it was React's own work, a promise's
// continuation or the engine's own (style, layout, paint, garbage collection).
function whatRan(from, to) {
  // From a tick before: what asked for the task (React's post, a fetch's answer) came just before it.
  const within = ran.filter((entry) => entry.end > from - TICK_MS && entry.start < to + 1);
  const bulk = within.filter((entry) => entry.end - entry.start >= (to - from) / 4);
  const moments = within.filter((entry) => entry.end === entry.start);
  // The first moments say what began the task, the last what ended it.
  const told = moments.length > 6 ? [...moments.slice(0, 2), ...moments.slice(-4)] : moments;
  return [...(bulk.length ? bulk : [{ what: "no callback or measure of the page's", start: from, end: from }]), ...told]
    .map((entry) => `${entry.what} @${Math.round(entry.start - labelledAt)}${entry.end > entry.start ? ` ${Math.round(entry.end - entry.start)}ms` : ""}`);
}

async function watchTasks() {
  await until(calendarLabelled, "the labelled calendar");
  labelledAt = epoch();
  let due = epoch() + TICK_MS;
  const tick = () => {
    const now = epoch();
    const late = now - due;
    const span = [due - TICK_MS, now];
    const task = { ms: late, at: Math.round(due - labelledAt), what: [], span, late: [due, now] };
    const isLongest = late > longestTask.ms;
    if (isLongest) longestTask = task;
    if (late > LONG_MS) {
      longTasks.push(task);
      longTasks.sort((a, b) => b.ms - a.ms);
      longTasks.length = Math.min(longTasks.length, KEPT_TASKS);
    }
    // Told a moment later: the engine hands measures to their observer in a task of its own.
    if (isLongest || late > LONG_MS) setTimeout(() => (task.what = whatRan(...span)), TELL_AFTER_MS);
    due = now + TICK_MS;
    setTimeout(tick, TICK_MS);
  };
  setTimeout(tick, TICK_MS);
}

async function longest(request) {
  // Asked for before the account was told (the task ended just now): wait for it rather than answer none.
  const untold = [longestTask, ...longTasks].filter((task) => task.span && !task.what.length);
  if (untold.length) {
    const last = Math.max(...untold.map((task) => task.span[1]));
    await new Promise((resolve) => setTimeout(resolve, Math.max(last + TELL_AFTER_MS + TICK_MS - epoch(), 0)));
    for (const task of untold) if (!task.what.length) task.what = whatRan(...task.span);
  }
  const { ms, at, what, span, late } = longestTask;
  await post({ kind: "input-longest-task", id: request.id, ms, at, what, span, late, tasks: longTasks });
}

// The floor of a change of the day pane's whole area (bench/day_floor.py):
// two boxes laid over the pane, the one in sight swapped for the other by
// the next timed input. "flat": two flat colours; "page": two copies of the
// day page as drawn (the second with another day number), laid out already,
// so the swap is a paint of the pane and nothing else ("page+cell": with a
// day cell changed in the same frame; "page-nocards", "page-notext": with
// the cards' fills or the texts left out); "none" takes them away.
let floorBoxes = [];
function swapFloor() {
  for (const box of floorBoxes) box.style.visibility = box.style.visibility === "hidden" ? "visible" : "hidden";
  // "page+cell": a day cell far from the pane changes in the same frame, as a selection's does.
  if (floorCell) floorCell.style.outline = floorCell.style.outline ? "" : "2px solid #3a6ea5";
}
let floorCell = null;
async function floor(request) {
  for (const box of floorBoxes) box.remove();
  floorBoxes = [];
  if (floorCell) floorCell.style.outline = "";
  floorCell = request.boxes === "page+cell" ? dayCell(0) : null;
  if (request.boxes !== "none") {
    const pane = TARGETS.pane();
    const { x, y, width, height } = pane.getBoundingClientRect();
    floorBoxes = [0, 1].map((i) => {
      const box = request.boxes.startsWith("page") ? pane.cloneNode(true) : document.createElement("div");
      box.removeAttribute("tabindex");
      box.setAttribute("aria-hidden", "true");
      if (request.boxes.startsWith("page")) {
        const number = box.querySelector(".day-slot:not(.day-standby) .day-number");
        if (number && i === 1) number.textContent = String((Number(number.textContent) % 28) + 1);
      }
      // What the page's paint costs by part: its cards' fills, or its texts' glyphs, left out.
      if (request.boxes === "page-nocards") for (const card of box.querySelectorAll(".card, .group, .chips li")) card.style.background = "none";
      if (request.boxes === "page-notext") for (const element of box.querySelectorAll("*")) element.style.setProperty("-webkit-text-fill-color", "transparent");
      box.style.cssText = `position:fixed;left:${x}px;top:${y}px;width:${width}px;height:${height}px;overflow:hidden;` +
        `z-index:5;background:${request.boxes.startsWith("page") ? "var(--background)" : i ? "#3a6ea5" : "#a53a6e"};` +
        `visibility:${i ? "hidden" : "visible"};pointer-events:none`;
      document.body.appendChild(box);
      return box;
    });
    void floorBoxes[1].getBoundingClientRect();
  }
  await post({ kind: "input-floor", id: request.id });
}

const ACTIONS = { load, ready, where, calibrate, time: timeInput, longestTask: longest, floor };

async function drive() {
  const handled = new Set(JSON.parse(sessionStorage.getItem(HANDLED) ?? "[]"));
  for (;;) {
    for (const request of await allReports()) {
      if (request.kind !== "input" || handled.has(request.id)) continue;
      handled.add(request.id);
      sessionStorage.setItem(HANDLED, JSON.stringify([...handled]));
      try {
        if ((await ACTIONS[request.action](request)) === "reload") {
          location.reload();
          return;
        }
      } catch (error) {
        await post({ kind: "input-error", id: request.id, error: String(error) });
      }
    }
    await sleep(50);
  }
}

if ((await allReports()).some((r) => r.kind === "input-session")) {
  void watchTasks();
  void drive();
}
