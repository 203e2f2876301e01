#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace tidewell::serve {

// The bytes of a brotli stream, unpacked into a new buffer. Throws
// std::runtime_error when the stream is corrupt, cut short or followed by
// other bytes.
std::string unpack(std::span<const std::uint8_t> brotli);

}  // namespace tidewell::serve
