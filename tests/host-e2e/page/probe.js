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
new Notification("Probe title", { body: "Probe body" });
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
