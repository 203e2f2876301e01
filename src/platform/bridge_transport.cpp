/*
 * Connects a WebKit web view to the host's command handler. The constructor injects the page
 * script at document start into top frames whose URI matches the origin's pattern, and registers a
 * script-message handler with reply. Each message from the page is parsed by read_call into a
 * BridgeCall, checked against this run's key and the view's current URI, and only then passed to
 * options.on_call together with a one-shot reply callback. Every answer is wrapped by envelope
 * into an "ok" or "error" JSON object and returned to the page as a string. The destructor
 * disconnects the handler whose data is this Impl.
 */
#include "src/platform/bridge_transport.h"

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include "src/bridge/own_page.h"
#include "src/bridge/page_script.h"
#include "src/platform/gobject_ptr.h"

namespace tidewell::platform {
namespace {

// Lets ReplyPtr drop the extra reference that on_message takes on the reply.
struct ReplyUnref {
  void operator()(WebKitScriptMessageReply* reply) const { webkit_script_message_reply_unref(reply); }
};
using ReplyPtr = std::unique_ptr<WebKitScriptMessageReply, ReplyUnref>;

// The property getter hands over a new reference, so adopt makes sure it is released.
GObjectPtr<JSCValue> property(JSCValue* object, const char* name) {
  return adopt(jsc_value_object_get_property(object, name));
}

// A missing property comes back as undefined, which is not a string, so it gives nullopt just as a
// number would.
std::optional<std::string> string_property(JSCValue* object, const char* name) {
  auto value = property(object, name);
  if (!jsc_value_is_string(value.get())) return std::nullopt;
  GCharPtr text(jsc_value_to_string(value.get()));
  return std::string(text.get());
}

// The page's message as a call, or nullopt when it is not one.
std::optional<BridgeCall> read_call(JSCValue* message, std::string& key) {
  // The message must be an object with string "key", "command" and "args"; anything else is
  // answered with "invalid bridge message".
  if (!jsc_value_is_object(message)) return std::nullopt;
  auto sent_key = string_property(message, "key");
  auto command = string_property(message, "command");
  auto args = string_property(message, "args");
  if (!sent_key || !command || !args) return std::nullopt;
  key = std::move(*sent_key);

  BridgeCall call;
  call.command = std::move(*command);
  // Parsing does not throw on malformed text; it gives a discarded value. Valid JSON that is not
  // an object, such as "[]", is refused too.
  call.args = nlohmann::json::parse(*args, nullptr, false);
  if (call.args.is_discarded() || !call.args.is_object()) return std::nullopt;

  auto headers = property(message, "headers");
  if (jsc_value_is_object(headers.get())) {
    // The engine serialises the headers object to JSON, which is parsed again here. Values that
    // are not strings are dropped, so {"path":"a%20b","n":3} keeps only "path". A null result is
    // treated as "{}".
    GCharPtr text(jsc_value_to_json(headers.get(), 0));
    auto parsed = nlohmann::json::parse(text ? text.get() : "{}", nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    for (auto& [name, value] : parsed.items())
      if (value.is_string()) call.headers.emplace(name, value.get<std::string>());
  }
  // The engine's message serialisation turns typed arrays into plain objects,
  // so the page script sends the bytes as base64 text.
  if (auto body = string_property(message, "body")) {
    // length receives the decoded byte count. The bytes are copied into the call, and GBytePtr
    // frees the decoded buffer.
    gsize length = 0;
    GBytePtr bytes(g_base64_decode(body->c_str(), &length));
    call.body.emplace(bytes.get(), bytes.get() + length);
  }
  return call;
}

// For example, an error "x" becomes {"error":"x"}, and an ok value 5 becomes {"ok":5}.
std::string envelope(const CallOutcome& outcome) {
  const auto wrapped = std::holds_alternative<CallError>(outcome)
                           ? nlohmann::json{{"error", std::get<CallError>(outcome).text}}
                           : nlohmann::json{{"ok", std::get<nlohmann::json>(outcome)}};
  // A path or a system message need not be UTF-8; the page gets U+FFFD for
  // what is not, rather than no answer at all.
  return wrapped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

struct BridgeTransport::Impl {
  WebKitWebView* view;
  BridgeOptions options;

  // Returns TRUE on every path, so the reply is always answered through answer, possibly later and
  // from on_call.
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer data) {
    auto& self = *static_cast<Impl*>(data);
    // Every copy of answer shares this one held reply. The first call answers and resets it, and
    // any later call returns early, so the page gets one answer.
    auto held = std::make_shared<ReplyPtr>(webkit_script_message_reply_ref(reply));
    // The context is kept alive so that answer can still build a string value when it runs after
    // this handler has returned.
    auto context = std::shared_ptr<JSCContext>(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))),
                                               [](JSCContext* c) { g_object_unref(c); });
    CallReply answer = [held, context](CallOutcome outcome) {
      if (!*held) return;  // answered already
      const std::string text = envelope(outcome);
      auto value = adopt(jsc_value_new_string(context.get(), text.c_str()));
      webkit_script_message_reply_return_value(held->get(), value.get());
      held->reset();
    };

    std::string key;
    auto call = read_call(message, key);
    if (!call) {
      answer(CallError{"invalid bridge message"});
      return TRUE;
    }
    // The page is judged by the URI the view shows at the moment of the message. A null URI counts
    // as not our page.
    const char* uri = webkit_web_view_get_uri(self.view);
    const bool own_page = uri && bridge::is_own_page(uri, self.options.origin);
    // Without this run's key nothing is routed, not even a host command.
    if (key != self.options.key || !own_page) {
      answer(CallError{bridge::not_allowed_by_acl(call->command)});
      return TRUE;
    }
    self.options.on_call(std::move(*call), bridge::Caller{self.options.window_label, own_page}, std::move(answer));
    return TRUE;
  }
};

// The script's allow list holds only the origin's pattern, and it is injected into the top frame
// only.
BridgeTransport::BridgeTransport(WebKitWebView* view, BridgeOptions options)
    : impl_(std::make_unique<Impl>(Impl{view, std::move(options)})) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  const std::string source = bridge::page_script(impl_->options.key, impl_->options.origin);
  const std::string pattern = bridge::own_page_pattern(impl_->options.origin);
  const gchar* allow[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  // The manager keeps its own reference to the script, so this one is dropped.
  webkit_user_script_unref(script);

  const std::string handler(bridge::kMessageHandler);
  const std::string signal = "script-message-with-reply-received::" + handler;
  // The signal detail is the handler name, so only this handler's messages arrive. impl_.get() is
  // also the data the destructor disconnects by.
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(Impl::on_message), impl_.get());
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, handler.c_str(), nullptr);
}

BridgeTransport::~BridgeTransport() {
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(impl_->view), impl_.get());
}

}  // namespace tidewell::platform
