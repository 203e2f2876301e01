/*
 * Reads one text argument out of a command's JSON arguments and builds the rejection texts. A
 * missing key, or an argument set that is not an object, gets one wording; a value of the wrong
 * type gets another that names its JSON kind.
 */
#include "src/host/command_args.h"

#include <nlohmann/json.hpp>

namespace tidewell::host {
namespace {

// What the value is, as a reader expecting a text describes it.
std::string unexpected(const nlohmann::json& value) {
  // Scalars show their own text, so a reply can read "invalid type: integer `5`, expected a
  // string"; strings and any other kind fall back to the library's type name.
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "boolean `" + value.dump() + "`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    default:
      return value.type_name();
  }
}

}  // namespace

std::string invalid_args(std::string_view command, std::string_view key, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

std::variant<std::string, ArgError> read_text_arg(const nlohmann::json& args, std::string_view command,
                                                  std::string_view key) {
  // find is called only on an object, so an array or null argument set is reported the same way as
  // a missing key.
  const auto found = args.is_object() ? args.find(key) : args.end();
  if (!args.is_object() || found == args.end())
    return ArgError{
        invalid_args(command, key, "command " + std::string(command) + " missing required key " + std::string(key))};
  if (!found->is_string())
    return ArgError{invalid_args(command, key, "invalid type: " + unexpected(*found) + ", expected a string")};
  return found->get<std::string>();
}

}  // namespace tidewell::host
