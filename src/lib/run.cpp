#include "src/lib/run.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "src/bridge/bridge_key.h"
#include "src/host/handlers.h"
#include "src/lib/context.h"
#include "src/lib/services.h"
#include "src/lib/startup_thread.h"

namespace tidewell {
namespace {

constexpr int kBrokenContextExitCode = 101;
// Started where no display can be opened: said plainly and ended with a
// failure status, not a crash and a core dump.
constexpr int kNoDisplayExitCode = 1;

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();  // no clean-up: nothing has been saved by the host
}

}  // namespace

int run(int argc, char** argv) {
  // 1. The builder, with the bridge's per-run key.
  std::string bridge_key;
  try {
    bridge_key = bridge::draw_bridge_key();
  } catch (const std::exception& e) {
    fail(std::string("error while running Tidewell: ") + e.what());
  }
  platform::Builder builder(std::move(bridge_key), std::vector<std::string>(argv, argv + argc));

  // 2. Services, in their fixed order; 3. the handlers.
  register_services(builder);
  builder.on_command(host::dispatch_command).on_window_event(host::handle_window_event).setup(host::setup_app);

  // 4. The context, on a start-up thread with a large stack.
  std::optional<platform::Context> context;
  std::string context_error;
  const bool ran = run_on_thread_with_stack(kStartupStackBytes, [&] {
    try {
      context = build_context();
    } catch (const std::exception& e) {
      context_error = e.what();
    }
  });
  if (!ran) fail("unable to create thread with 8MiB stack");
  if (!context) {
    std::fprintf(stderr, "the generated application context failed during creation: %s\n", context_error.c_str());
    std::exit(kBrokenContextExitCode);
  }

  // 5. The application: windowing layer, then the services in order.
  std::unique_ptr<platform::App> app;
  try {
    app = std::move(builder).build(*context);
  } catch (const platform::DisplayUnavailable& e) {
    std::fprintf(stderr, "error while running Tidewell: %s\n", e.what());
    std::exit(kNoDisplayExitCode);
  } catch (const std::exception& e) {
    fail(std::string("error while running Tidewell: ") + e.what());
  }

  // 6. Window, setup hook and the event loop on this thread.
  app->run();
}

}  // namespace tidewell
