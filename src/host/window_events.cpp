#include "src/host/handlers.h"

namespace tidewell::host {

void handle_window_event(platform::App& app, const platform::WindowEvent& event) {
  // Without a tray to come back from, closing the window ends the program.
  if (event.kind == platform::WindowEventKind::CloseRequested) app.exit(0);
}

}  // namespace tidewell::host
