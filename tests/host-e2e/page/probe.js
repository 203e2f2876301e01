// What the web view allows this page, reported to the test service.
const SERVICE = "@TIDEWELL_TEST_SERVICE_URL@";
// Same server, other origin: only the policy can stop this request.
const FOREIGN = SERVICE.replace("127.0.0.1", "localhost") + "/_test/reports";

async function attempt(action) {
  try {
    await action();
    return "allowed";
  } catch {
    return "refused";
  }
}

// The host's answer to one bridge call: {ok} or {error}.
async function outcome(promise) {
  try {
    return { ok: await promise };
  } catch (error) {
    return { error };
  }
}

// Refused: an inline script whose hash the build never saw.
const unrecorded = document.createElement("script");
unrecorded.textContent = 'report({ kind: "unrecorded-inline-script-ran" });';
document.body.append(unrecorded);

// Refused: a frame, even one of the page's own origin.
document.body.append(Object.assign(document.createElement("iframe"), { src: "/style.css" }));

const stored = localStorage.getItem("probe");
const written = "run-" + Date.now();
localStorage.setItem("probe", written);

const styled = document.getElementById("styled");
await window.listening;
window.report({
  kind: "probe",
  origin: location.origin,
  language: navigator.language,
  stored,
  written,
  inlineStyleWidth: getComputedStyle(styled).width,
  styleSheetApplied: getComputedStyle(document.body).marginTop,
  evalResult: await attempt(async () => eval("1")),
  functionResult: await attempt(async () => new Function("return 1")()),
  serviceFetch: await attempt(async () => (await fetch(SERVICE + "/_test/reports")).text()),
  foreignFetch: await attempt(async () => (await fetch(FOREIGN)).text()),
});

// The command bridge as the host's own page sees it.
const bridge = window.__TIDEWELL_BRIDGE__;
if (document.readyState !== "complete") await new Promise((loaded) => addEventListener("load", loaded, { once: true }));
new Notification("Probe <title> & co", { body: "Probe <b>body</b> & more" });
const invoke = (command, args) => outcome(bridge.invoke(command, args));
const [version, ...alsoVersion] = await Promise.all([
  invoke("plugin:app|version"),
  invoke("plugin:app|version"),
  invoke("plugin:app|version"),
]);
window.report({
  kind: "bridge",
  version,
  concurrentVersions: alsoVersion,
  notificationPermission: Notification.permission,
  outsideSet: await invoke("plugin:dialog|message", { message: "hi" }),
  unknownHostCommand: await invoke("no_such_command"),
  unpickedRead: await invoke("plugin:fs|read_text_file", { path: "/etc/hostname" }),
  refusedUrl: await invoke("plugin:opener|open_url", { url: "https://tidewell.app.evil.example/" }),
  admittedUrl: await invoke("plugin:opener|open_url", { url: "https://tidewell.app/probe" }),
  wrongKey: await outcome(
    window.webkit.messageHandlers.tidewell
      .postMessage({ key: "not-the-key", command: "plugin:app|version", args: "{}", headers: {} })
      .then((text) => JSON.parse(text)),
  ),
});

// Journeys that change what other checks look at (the tray's texts, dialogs
// in front of the window) run only when the driver asks for them through the
// test service.
const journeys = {
  "tray-labels": async () => {
    window.report({
      kind: "tray-labels",
      answer: await invoke("tray_labels", { open: "潮井を開く", quit: "終了", tooltip: "潮井" }),
    });
  },
  // Start with the system: several calls open at once, answered from a worker.
  autostart: async () => {
    const before = await invoke("plugin:autostart|is_enabled");
    const [enabled, during] = await Promise.all([
      invoke("plugin:autostart|enable"),
      invoke("plugin:autostart|is_enabled"),
    ]);
    const after = await invoke("plugin:autostart|is_enabled");
    const disabled = await invoke("plugin:autostart|disable");
    window.report({ kind: "autostart", before, enabled, during, after, disabled,
                    end: await invoke("plugin:autostart|is_enabled") });
  },
  // Leaves the entry switched on, for the driver to read.
  "autostart-on": async () => {
    window.report({ kind: "autostart-on", enabled: await invoke("plugin:autostart|enable") });
  },
  // A link meant for a new window goes to the system's handler (the page
  // stays); alert no longer blocks the page.
  links: async () => {
    const link = Object.assign(document.createElement("a"), { href: "https://tidewell.app/linked", target: "_blank" });
    document.body.append(link);
    link.click();
    const refusedLink = Object.assign(document.createElement("a"), { href: "https://example.com/refused" });
    document.body.append(refusedLink);
    refusedLink.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, ctrlKey: true }));
    // Leaving the page in this window: a plain link, then a script.
    const sameWindow = Object.assign(document.createElement("a"), { href: "https://tidewell.app/navigated" });
    document.body.append(sameWindow);
    sameWindow.click();
    await new Promise((later) => setTimeout(later, 300));
    location.href = "https://example.com/navigated";
    await new Promise((later) => setTimeout(later, 300));
    location.assign("file:///etc/hostname");
    await new Promise((later) => setTimeout(later, 500));
    window.report({ kind: "links", alert: String(window.alert("not shown")), stayed: location.href });
  },
  // The secret store, one step per driver request (the driver checks the
  // keyring from outside between steps), and the machine's name (refused).
  secret: async ({ step, op, token }) => {
    const args = op === "set" ? (token === undefined ? {} : { token }) : {};
    window.report({ kind: `secret-${step}`, answer: await invoke(`plugin:secret|${op}`, args) });
  },
  hostname: async () => {
    window.report({ kind: "hostname", answer: await invoke("plugin:os|hostname") });
  },
  // Local-storage entries for the program that runs next on this profile.
  seed: async ({ entries }) => {
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    window.report({ kind: "seeded" });
  },
  dialogs: async ({ path: toPick }) => {
    const beforePick = await invoke("plugin:fs|read_text_file", { path: toPick });
    const JSON_FILTER = [{ name: "JSON", extensions: ["json"] }];
    const picked = await invoke("plugin:dialog|open", {
      options: { multiple: false, directory: false, filters: JSON_FILTER },
    });
    const afterPick = await invoke("plugin:fs|read_text_file", { path: picked.ok });
    window.report({
      kind: "opened",
      beforePick,
      picked,
      text: afterPick.ok ? new TextDecoder().decode(new Uint8Array(afterPick.ok)) : afterPick,
      size: await invoke("plugin:fs|stat", { path: picked.ok }).then((stat) => stat.ok?.size ?? stat),
    });
    const saved = await invoke("plugin:dialog|save", {
      options: { defaultPath: "Tidewell-20260315.json", filters: JSON_FILTER },
    });
    const wrote = await outcome(
      bridge.invoke("plugin:fs|write_text_file", new TextEncoder().encode('{"saved":"冬至"}'), {
        headers: { path: encodeURIComponent(saved.ok), options: "{}" },
      }),
    );
    const cancelled = await invoke("plugin:dialog|save", {
      options: { defaultPath: "x.png", filters: [{ name: "PNG", extensions: ["png"] }] },
    });
    window.report({ kind: "saved", saved, wrote, cancelled });
  },
  // An archive through the save dialog, the file service and the open dialog, byte for byte.
  archive: async ({ text }) => {
    const JSON_FILTER = [{ name: "JSON", extensions: ["json"] }];
    const saved = await invoke("plugin:dialog|save", { options: { defaultPath: "Tidewell-20260315.json", filters: JSON_FILTER } });
    const bytes = new TextEncoder().encode(text);
    const wrote = await outcome(
      bridge.invoke("plugin:fs|write_text_file", bytes, { headers: { path: encodeURIComponent(saved.ok), options: "{}" } }),
    );
    const picked = await invoke("plugin:dialog|open", { options: { multiple: false, directory: false, filters: JSON_FILTER } });
    const size = await invoke("plugin:fs|stat", { path: picked.ok }).then((stat) => stat.ok?.size ?? stat);
    const read = await invoke("plugin:fs|read_text_file", { path: picked.ok });
    const back = read.ok ? new TextDecoder("utf-8", { fatal: true }).decode(new Uint8Array(read.ok)) : null;
    window.report({ kind: "archive", saved, wrote, picked, size, written: bytes.length, sameText: back === text });
  },
  // A file picked for import that is no plain file, or that grows once its size is known: the
  // stat is reported, and the read waits for the driver's go.
  "picked-file": async ({ step }) => {
    const JSON_FILTER = [{ name: "JSON", extensions: ["json"] }];
    const picked = await invoke("plugin:dialog|open", { options: { multiple: false, directory: false, filters: JSON_FILTER } });
    const stat = await invoke("plugin:fs|stat", { path: picked.ok });
    window.report({ kind: `stat-${step}`, picked, isFile: stat.ok?.isFile, size: stat.ok?.size });
    for (;;) {
      const all = (await (await fetch(SERVICE + "/_test/reports")).json()).map((text) => JSON.parse(text));
      if (all.some((r) => r.kind === "driver" && r.action === "go" && r.step === step)) break;
      await new Promise((wait) => setTimeout(wait, 100));
    }
    const read = await invoke("plugin:fs|read_text_file", { path: picked.ok });
    window.report({ kind: `read-${step}`, length: read.ok?.length, error: read.error });
  },
  go: async () => {}, // read by the journey it lets go on
};
const handled = new Set();
for (;;) {
  const all = (await (await fetch(SERVICE + "/_test/reports")).json()).map((text) => JSON.parse(text));
  for (const [index, request] of all.entries()) {
    if (request.kind !== "driver" || handled.has(index)) continue;
    handled.add(index);
    await journeys[request.action](request);
  }
  await new Promise((wait) => setTimeout(wait, 200));
}
