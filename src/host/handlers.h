#pragma once
// The program's own handlers, registered with the platform at start-up.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "src/platform/app.h"

namespace tidewell::host {

// The host commands; nullopt on success, else the error's text.
std::optional<std::string> dispatch_command(platform::App& app, std::string_view name, const nlohmann::json& args);

void handle_window_event(platform::App& app, const platform::WindowEvent& event);

// Runs once the main window exists (hidden).
void setup_app(platform::App& app);

}  // namespace tidewell::host
