/*
 * Builds the platform context from the compiled-in configuration and the embedded files. It
 * refuses to start, with std::logic_error, when the main page is absent or the content security
 * policy is empty.
 */
#include "src/lib/context.h"

#include <stdexcept>

#include "host-config/config.h"
#include "src/serve/embedded_files.h"

namespace tidewell {

platform::Context build_context() {
  const serve::EmbeddedTable& files = serve::embedded_files();
  // The page is what the window opens; a build without it cannot run.
  if (!files.find("/" + std::string(config::kMainWindow.url)))
    throw std::logic_error("the embedded front end has no " + std::string(config::kMainWindow.url));
  // Checked here so that a broken build stops before any window exists.
  if (config::kContentSecurityPolicy.empty()) throw std::logic_error("the content security policy is empty");
  return platform::Context{
      .main_window = &config::kMainWindow,
      .identifier = config::kIdentifier,
      .content_security_policy = config::kContentSecurityPolicy,
      .page_origin = config::kPageOrigin,
      .files = &files,
  };
}

}  // namespace tidewell
