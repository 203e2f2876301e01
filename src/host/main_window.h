#pragma once
// The main window operations the handlers share.
#include "src/platform/app.h"

namespace tidewell::host {

inline constexpr std::string_view kHiddenToTrayEvent = "tidewell://hidden-to-tray";

// The window labelled "main", or nullptr.
platform::MainWindow* get_main_window(platform::App& app);

// Show, un-minimize and focus, each step whatever the previous one did.
void show_main_window(platform::App& app);

void emit_hidden_to_tray(platform::App& app);

}  // namespace tidewell::host
