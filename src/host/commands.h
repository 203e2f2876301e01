#pragma once
// The host's two commands, over the pieces they change so that each can be
// exercised without a desktop. Every argument is read before anything changes.
#include <nlohmann/json_fwd.hpp>

#include "src/host/tray_menu.h"
#include "src/platform/app.h"

namespace tidewell::host {

// Puts the design named by the argument "key" on the window and the tray;
// either may be missing.
platform::CommandResult set_app_icon(platform::MainWindow* window, platform::Tray* tray, const nlohmann::json& args);

// Puts the texts "open", "quit" and "tooltip" on the menu items and the tray.
platform::CommandResult tray_labels(const TrayMenuState* state, platform::Tray* tray, const nlohmann::json& args);

}  // namespace tidewell::host
