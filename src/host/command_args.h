#pragma once
// Reading a host command's arguments, with the rejection texts the front end
// gets back when one cannot be read.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace tidewell::host {

struct ArgError {
  std::string text;
};

// The text argument `key` of `command`, or why it cannot be read.
std::variant<std::string, ArgError> read_text_arg(const nlohmann::json& args, std::string_view command,
                                                  std::string_view key);

// The rejection for an argument that cannot be read, with the reason.
std::string invalid_args(std::string_view command, std::string_view key, std::string_view reason);

}  // namespace tidewell::host
