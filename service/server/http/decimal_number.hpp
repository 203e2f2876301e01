// Whole numbers written out in text by clients and by the system (a Range
// header's offsets, systemd's LISTEN_PID).
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tidewell::service {

// Decimal digits only (no sign, no space inside), or nothing.
inline std::optional<size_t> decimal_number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  size_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace tidewell::service
