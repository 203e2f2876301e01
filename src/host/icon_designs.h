#pragma once
// The four built-in icon designs for the window and the tray.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "src/platform/image.h"

namespace tidewell::host {

struct IconDesign {
  std::string_view key;
  std::span<const std::uint8_t> png;  // 256 x 256 RGBA
};

// The design for a key, compared exactly; any other key (the front end sends
// "default") selects the default design.
const IconDesign& icon_design_for(std::string_view key);

// The default design decoded, or nothing when it cannot be decoded.
std::optional<platform::RgbaImage> default_window_icon();

}  // namespace tidewell::host
