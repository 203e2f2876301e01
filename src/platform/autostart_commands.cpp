/*
 * Answers the autostart service's bridge commands: handle_command copies the command name and
 * passes run_command with the reply to run_on_worker, and run_command, holding serial_, turns the
 * service's result into a JSON value or a CallError.
 */
#include <nlohmann/json.hpp>

#include "src/platform/autostart.h"
#include "src/platform/main_thread.h"

namespace tidewell::platform {

CallOutcome AutostartService::run_command(std::string_view command) {
  // Two writers at once could leave the entry and its approval out of step.
  std::lock_guard lock(serial_);
  if (command == "is_enabled") {
    auto state = is_enabled();
    if (const auto* error = std::get_if<std::string>(&state)) return CallError{*error};
    return nlohmann::json(std::get<bool>(state));
  }
  std::optional<std::string> error;
  if (command == "enable")
    error = enable();
  else if (command == "disable")
    error = disable();
  else
    return CallError{command_not_found("plugin:autostart|" + std::string(command))};
  if (error) return CallError{*error};
  return nlohmann::json(nullptr);
}

void AutostartService::handle_command(App&, std::string_view command, BridgeCall, CallReply reply) {
  // The name is copied because the string_view may not outlive this call once the work runs later.
  run_on_worker([this, command = std::string(command)] { return run_command(command); }, std::move(reply));
}

}  // namespace tidewell::platform
