#pragma once
// Which road a call takes: a bare name goes to the host's own command handler;
// a service command ("plugin:" service "|" command) only when the permission
// set admits it for the calling window on one of the program's own pages.
#include <string>
#include <string_view>
#include <variant>

namespace tidewell::bridge {

struct Caller {
  std::string_view window_label;
  bool own_page;  // the calling page is served from the embedded front end
};

struct HostCommand {};
struct ServiceCommand {
  std::string_view family;   // "fs"
  std::string_view command;  // "read_text_file"
};
struct Refused {
  std::string text;
};
using Admission = std::variant<HostCommand, ServiceCommand, Refused>;

Admission admit(std::string_view name, const Caller& caller);

// "plugin:fs|stat" → {"fs", "stat"}; anything else that starts with "plugin:"
// but has no "|" yields an empty command, which no family holds.
ServiceCommand split_service_command(std::string_view name);

// Whether the permission set holds the service command, whatever the caller.
bool in_permission_set(std::string_view name);

std::string not_allowed_by_acl(std::string_view name);

}  // namespace tidewell::bridge
