#include <algorithm>

#include "src/host/handlers.h"

namespace tidewell::host {

void setup_app(platform::App& app) {
  // "--hidden" is how the system starts us at log-on: stay out of sight.
  const auto args = app.args();
  const bool hidden = std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), "--hidden") != args.end();
  if (!hidden) app.show_main_window();
}

}  // namespace tidewell::host
