#pragma once
// The command bridge's per-run key. It is drawn once at start, kept only in
// memory, and never written anywhere.
#include <cstddef>
#include <string>

namespace tidewell::bridge {

inline constexpr std::size_t kBridgeKeyBytes = 16;

// 16 bytes from the kernel's cryptographic random source as 20 Z85
// characters. Throws std::system_error when the source fails.
std::string draw_bridge_key();

}  // namespace tidewell::bridge
