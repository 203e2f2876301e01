/*
 * Reads "bytes=A-B", "bytes=A-" or "bytes=-N" into one range clipped to the content; any other
 * form gives the whole content.
 */
#include "service/server/http/byte_range.hpp"

#include <optional>

#include "service/server/http/decimal_number.hpp"

namespace tidewell::service {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

RangeAnswer answer_for_range(std::string_view header, size_t length) {
  constexpr std::string_view kUnit = "bytes=";
  header = trimmed(header);
  if (!header.starts_with(kUnit)) return {};
  const std::string_view spec = trimmed(header.substr(kUnit.size()));
  if (spec.find(',') != std::string_view::npos) return {};
  const size_t dash = spec.find('-');
  if (dash == std::string_view::npos) return {};
  const std::string_view from = spec.substr(0, dash);
  const std::string_view to = spec.substr(dash + 1);

  if (from.empty()) {  // "-N": the last N bytes
    const auto suffix = decimal_number(to);
    if (!suffix) return {};
    // For 1000 bytes, "-200" gives 800 to 999 and "-5000" gives 0 to 999.
    if (*suffix == 0 || length == 0) return {RangeAnswer::unsatisfiable};
    const size_t n = std::min(*suffix, length);
    return {RangeAnswer::part, length - n, length - 1};
  }
  const auto first = decimal_number(from);
  if (!first) return {};
  std::optional<size_t> last;
  if (!to.empty()) {
    last = decimal_number(to);
    if (!last || *last < *first) return {};
  }
  // This is checked before length - 1 is formed, so empty content cannot underflow. For 1000
  // bytes, "100-5000" gives 100 to 999 and "1000-" gives 416.
  if (*first >= length) return {RangeAnswer::unsatisfiable};
  return {RangeAnswer::part, *first, std::min(last.value_or(length - 1), length - 1)};
}

}  // namespace tidewell::service
