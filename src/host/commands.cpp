#include <nlohmann/json.hpp>

#include "src/host/handlers.h"

namespace tidewell::host {

std::optional<std::string> dispatch_command(platform::App&, std::string_view name, const nlohmann::json&) {
  return "unknown command: " + std::string(name);
}

}  // namespace tidewell::host
