#pragma once
// The program's own handlers, registered with the platform at start-up.
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

#include "src/platform/app.h"

namespace tidewell::host {

// The host commands "set_app_icon" and "tray_labels"; every other name is
// left to the bridge.
platform::CommandResult dispatch_command(platform::App& app, std::string_view name, const nlohmann::json& args);

// Close requests hide the window to the tray instead, or end the program when
// no tray host is there to bring it back; every other event is left alone.
void handle_window_event(platform::App& app, const platform::WindowEvent& event);

// Runs once the main window exists (hidden): menu, tray, then the window
// unless the program was started with "--hidden".
void setup_app(platform::App& app);

// A second start handed over to this instance: bring the window forward.
// What the second start passed is deliberately not looked at.
void on_second_instance(platform::App& app, std::span<const std::string> args, std::string_view working_directory);

}  // namespace tidewell::host
