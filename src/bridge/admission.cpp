/*
 * Sorts a call name into the host's own handler, an admitted service command or a refusal. admit
 * routes names without "plugin:" to the host whatever the caller, checks the window, page origin
 * and permission set for the rest, and only then splits the name. in_permission_set uses
 * split_service_command to look up the family and then its command.
 */
#include "src/bridge/admission.h"

#include <algorithm>

#include "host-config/config.h"
#include "host-config/permissions.h"

namespace tidewell::bridge {
namespace {

constexpr std::string_view kServicePrefix = "plugin:";

}  // namespace

ServiceCommand split_service_command(std::string_view name) {
  // Strips the prefix by length alone, so callers check it first; min keeps a shorter name from
  // overrunning.
  name.remove_prefix(std::min(name.size(), kServicePrefix.size()));
  const auto bar = name.find('|');
  if (bar == std::string_view::npos) return {name, {}};
  return {name.substr(0, bar), name.substr(bar + 1)};
}

bool in_permission_set(std::string_view name) {
  if (!name.starts_with(kServicePrefix)) return false;
  const auto [family, command] = split_service_command(name);
  for (const auto& granted : config::kPermissionSet) {
    if (granted.name != family) continue;
    return std::ranges::find(granted.commands, command) != granted.commands.end();
  }
  return false;
}

std::string not_allowed_by_acl(std::string_view name) { return "Command " + std::string(name) + " not allowed by ACL"; }

Admission admit(std::string_view name, const Caller& caller) {
  if (!name.starts_with(kServicePrefix)) return HostCommand{};
  // Window label, page origin and permission set must all pass; any one failing refuses.
  if (caller.window_label != config::kMainWindow.label || !caller.own_page || !in_permission_set(name))
    return Refused{not_allowed_by_acl(name)};
  return split_service_command(name);
}

}  // namespace tidewell::bridge
