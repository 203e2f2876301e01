#include "src/host/main_window.h"

#include <nlohmann/json.hpp>

#include "host-config/config.h"
#include "src/host/handlers.h"
#include "src/host/tray_menu.h"

namespace tidewell::host {

platform::MainWindow* get_main_window(platform::App& app) {
  platform::MainWindow* window = app.main_window();
  return window && window->label() == config::kMainWindow.label ? window : nullptr;
}

void show_main_window(platform::App& app) {
  platform::MainWindow* window = get_main_window(app);
  if (!window) return;
  window->show();
  window->unminimize();
  window->set_focus();
}

void emit_hidden_to_tray(platform::App& app) { app.emit(kHiddenToTrayEvent, nullptr); }

void handle_window_event(platform::App& app, const platform::WindowEvent& event) {
  if (event.kind != platform::WindowEventKind::CloseRequested) return;
  // Without a tray host nothing could show the window again or quit: the close
  // ends the program as the tray menu's quit would.
  const platform::Tray* tray = get_main_tray(app);
  if (!tray || !tray->shown()) app.exit(0);
  // The platform has already refused the close; the program lives in the tray
  // and the page keeps running in the hidden window.
  if (platform::MainWindow* window = get_main_window(app)) window->hide();
  emit_hidden_to_tray(app);
}

void on_second_instance(platform::App& app, std::span<const std::string>, std::string_view) { show_main_window(app); }

}  // namespace tidewell::host
