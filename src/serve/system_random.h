#pragma once
#include <cstdint>
#include <span>

namespace tidewell::serve {

// Fills `out` from the kernel's cryptographic random source (getrandom(2)).
// Throws std::system_error when the source fails.
void fill_system_random(std::span<std::uint8_t> out);

}  // namespace tidewell::serve
