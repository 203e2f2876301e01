#pragma once
// Serves the embedded front end to the web view on the private scheme.
#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;

namespace tidewell::serve {
class EmbeddedTable;
}

namespace tidewell::platform {

struct SchemeSource {
  const serve::EmbeddedTable* files;
  std::string_view content_security_policy;
  std::string_view page_origin;
};

// Registers `scheme` on the context: secure (so storage and crypto work as on
// https) and CORS-enabled (so the page may fetch the service). `source` must
// outlive the context.
void register_page_scheme(WebKitWebContext* context, std::string_view scheme, const SchemeSource& source);

}  // namespace tidewell::platform
