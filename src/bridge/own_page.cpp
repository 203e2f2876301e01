/*
 * Tells a URI of the program's origin from any other, and builds the matching script pattern.
 */
#include "src/bridge/own_page.h"

namespace tidewell::bridge {

bool is_own_page(std::string_view uri, std::string_view origin) {
  if (origin.empty() || !uri.starts_with(origin)) return false;
  const std::string_view rest = uri.substr(origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

std::string own_page_pattern(std::string_view origin) { return std::string(origin) + "/*"; }

}  // namespace tidewell::bridge
