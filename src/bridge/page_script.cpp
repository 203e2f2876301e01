/*
 * Builds the JavaScript injected into the program's pages and the snippets that deliver events to
 * them. page_script fills four markers in one template with JSON literals of the origin, the
 * bridge key, the message handler name and the bridge global's name. The script posts each call
 * with the key to the host, unwraps the {ok} or {error} reply, and keeps page callbacks in a map
 * under numbers from transformCallback. It also turns Notification, alert, confirm and new-window
 * link clicks into host commands. deliver_event_script calls runCallback on that global with one
 * of those callback numbers.
 */
#include "src/bridge/page_script.h"

#include <nlohmann/json.hpp>

namespace tidewell::bridge {
namespace {

// Calls go to the host as {key, command, args (JSON text), headers, body?
// (base64)};
// the host answers with the JSON text of {ok: value} or {error: text}, so a
// refusal reaches the caller as the host's text, not as an engine error.
constexpr std::string_view kTemplate = R"JS((() => {
  "use strict";
  const ORIGIN = @ORIGIN@;
  const KEY = @KEY@;
  const channel = window.webkit?.messageHandlers?.[@HANDLER@];
  // The web view injects this only into our origin; this check keeps it so if
  // a page of another origin ever got the script.
  if (location.origin !== ORIGIN || !channel || window.top !== window) return;
  const post = channel.postMessage.bind(channel);

  // The web view's messages carry no binary data: bytes travel as base64.
  function base64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  async function invoke(command, args = {}, options = undefined) {
    const message = { key: KEY, command: String(command), args: "{}", headers: {} };
    if (args instanceof Uint8Array || args instanceof ArrayBuffer) {
      message.body = base64(new Uint8Array(args));
    } else {
      message.args = JSON.stringify(args ?? {});
    }
    if (options?.headers) message.headers = Object.fromEntries(new Headers(options.headers));
    const reply = JSON.parse(await post(message));
    if ("error" in reply) throw reply.error;
    return reply.ok;
  }

  const callbacks = new Map();
  let nextCallback = 1;
  const bridge = Object.freeze({
    invoke,
    transformCallback(handler) {
      const id = nextCallback++;
      callbacks.set(id, handler);
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
    },
    // The host delivers each event as {event, id, payload} to the callback
    // that the subscription names.
    runCallback(id, message) {
      callbacks.get(id)?.(message);
    },
  });
  Object.defineProperty(window, @GLOBAL@, { value: bridge });

  // Notifications: the page's notification object talks to the host. Desktop
  // notifications need no asking here, so the permission reads "granted" once
  // the page has loaded.
  class HostNotification {
    static permission = "default";
    static async requestPermission() {
      const answer = await invoke("plugin:notification|request_permission");
      HostNotification.permission = answer === "prompt" || answer === "prompt-with-rationale" ? "default" : answer;
      return answer;
    }
    constructor(title, options = {}) {
      invoke("plugin:notification|notify", { options: { ...options, title } }).catch(() => {});
    }
  }
  Object.defineProperty(window, "Notification", { value: HostNotification, configurable: true, writable: true });
  document.addEventListener("DOMContentLoaded", () => { HostNotification.permission = "granted"; }, { once: true });

  // Links meant for a new window go to the system's handler instead.
  const OUTSIDE = ["http:", "https:", "mailto:", "tel:"];
  document.addEventListener("click", (event) => {
    if (event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.target instanceof Element ? event.target.closest("a[href]") : null;
    if (!link || !(link.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    const url = new URL(link.href, location.href);
    if (!OUTSIDE.includes(url.protocol)) return;
    event.preventDefault();
    invoke("plugin:opener|open_url", { url: url.href }).catch(() => {});
  }, true);

  // alert and confirm become message dialogs of the host (which it does not
  // admit: the program never uses them).
  window.alert = (message) => {
    invoke("plugin:dialog|message", { message: String(message) }).catch(() => {});
  };
  window.confirm = (message) =>
    invoke("plugin:dialog|message", { message: String(message), kind: "info", buttons: "OkCancel" }).then(
      (answer) => answer === true, () => false);
})();
)JS";

// Replaces only the first occurrence; each marker appears once in the template, and a missing
// marker leaves the text unchanged.
void replace(std::string& text, std::string_view marker, const std::string& value) {
  const auto at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
}

}  // namespace

// The key ends up in the script text; the script's own guard makes it do nothing when
// location.origin differs from origin, when it runs in a frame, or when the message handler is
// missing.
std::string page_script(std::string_view key, std::string_view origin) {
  // A fresh copy per call, since replace edits the string in place.
  std::string script(kTemplate);
  // Every value goes in as a JSON literal, so none of its text can end one.
  replace(script, "@ORIGIN@", nlohmann::json(origin).dump());
  // Values must not contain a marker's text: replace searches the whole script from its start, so
  // a marker inside an earlier value would be replaced there instead of in the template.
  replace(script, "@KEY@", nlohmann::json(key).dump());
  replace(script, "@HANDLER@", nlohmann::json(kMessageHandler).dump());
  replace(script, "@GLOBAL@", nlohmann::json(kBridgeGlobal).dump());
  return script;
}

// Builds one statement that hands {event, id, payload} to the page callback numbered handler; the
// optional chaining makes it do nothing when the bridge global is absent, as on a page that never
// got the script.
std::string deliver_event_script(std::uint64_t handler, std::string_view event, std::uint64_t id,
                                 std::string_view payload_json) {
  // payload_json goes in unquoted and must already be JSON text, while the event name is encoded
  // by dump(); handler 3, event "save", id 7 and payload {"a":1} give
  // "window.<global>?.runCallback(3, {event: "save", id: 7, payload: {"a":1}});".
  return "window." + std::string(kBridgeGlobal) + "?.runCallback(" + std::to_string(handler) +
         ", {event: " + nlohmann::json(event).dump() + ", id: " + std::to_string(id) +
         ", payload: " + std::string(payload_json) + "});";
}

}  // namespace tidewell::bridge
