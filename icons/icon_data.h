#pragma once
// The PNG bytes of the icon designs, embedded at build time (embed_icons.cmake).
#include <cstdint>
#include <span>

namespace tidewell::host::icon_data {

extern const std::span<const std::uint8_t> kDefault;
extern const std::span<const std::uint8_t> kNightflight;
extern const std::span<const std::uint8_t> kAlmanac;
extern const std::span<const std::uint8_t> kInkwash;

}  // namespace tidewell::host::icon_data
