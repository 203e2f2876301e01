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

// Refused: an inline script whose hash the build never saw.
const unrecorded = document.createElement("script");
unrecorded.textContent = 'report({ kind: "unrecorded-inline-script-ran" });';
document.body.append(unrecorded);

const stored = localStorage.getItem("probe");
const written = "run-" + Date.now();
localStorage.setItem("probe", written);

const styled = document.getElementById("styled");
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
