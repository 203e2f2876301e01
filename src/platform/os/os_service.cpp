/*
 * Answers "hostname" with whatever the injected function returns, so tests can supply a fixed
 * name. system_host_name is the GLib default for that function.
 */
#include "src/platform/os/os_service.h"

#include <glib.h>

#include <nlohmann/json.hpp>

namespace tidewell::platform {

void OsService::handle_command(App&, std::string_view command, BridgeCall, CallReply reply) {
  reply(answer(command));
}

CallOutcome OsService::answer(std::string_view command) const {
  // Every other command is refused as not found.
  if (command == "hostname") return nlohmann::json(host_name_());
  return CallError{command_not_found("plugin:os|" + std::string(command))};
}

std::string system_host_name() { return g_get_host_name(); }

}  // namespace tidewell::platform
