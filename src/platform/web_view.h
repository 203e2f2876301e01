#pragma once
// The web view of the main window: a persistent profile derived from the
// identifier, the private scheme that serves the embedded page, and the user's
// languages.
#include <string_view>

#include "src/platform/scheme_handler.h"

typedef struct _WebKitWebView WebKitWebView;

namespace tidewell::platform {

struct WebViewOptions {
  std::string_view identifier;  // names the profile folders
  std::string_view scheme;
  const SchemeSource* source;  // must outlive the view
};

// A new web view (floating reference, ready to be added to a container).
WebKitWebView* create_web_view(const WebViewOptions& options);

}  // namespace tidewell::platform
