/*
 * Rejects JSON text nested too deeply before handing it to nlohmann's parser.
 */
#include "service/server/bounded_json.hpp"

namespace tidewell::service {

// Counts brackets outside string literals, skipping escaped quotes. With max_depth 2, "[[[" fails
// at the third bracket, and a stray closing bracket at depth 0 is ignored; validity is left to the
// parser.
bool nesting_within(std::string_view text, size_t max_depth) {
  size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

std::optional<nlohmann::json> parse_bounded_json(std::string_view text) {
  if (!nesting_within(text, kMaxJsonDepth)) return std::nullopt;
  return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace tidewell::service
