#pragma once
// The command bridge inside the web view: a user script, injected at document
// start into the pages of our origin only, defines the bridge object; calls
// reach the host through a script-message handler with reply. A call without
// this run's key is refused before it is routed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "src/bridge/admission.h"
#include "src/platform/bridge_call.h"

typedef struct _WebKitWebView WebKitWebView;

namespace tidewell::platform {

struct BridgeOptions {
  std::string key;     // this run's key
  std::string origin;  // "tidewell://localhost"
  std::string window_label;
  std::function<void(BridgeCall, const bridge::Caller&, CallReply)> on_call;
};

class BridgeTransport {
 public:
  // Installs the script and the handler on `view` before it loads anything.
  BridgeTransport(WebKitWebView* view, BridgeOptions options);
  ~BridgeTransport();
  BridgeTransport(const BridgeTransport&) = delete;
  BridgeTransport& operator=(const BridgeTransport&) = delete;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tidewell::platform
