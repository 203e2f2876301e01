#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace tidewell::bridge {

// Z85 (ZeroMQ RFC 32): every 4 bytes become 5 printable characters that are
// safe inside JSON and JavaScript strings. Throws std::invalid_argument when
// the length is not a multiple of 4.
std::string z85_encode(std::span<const std::uint8_t> bytes);

}  // namespace tidewell::bridge
