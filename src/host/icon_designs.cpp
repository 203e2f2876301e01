#include "src/host/icon_designs.h"

#include <array>
#include <variant>

#include "icons/icon_data.h"

namespace tidewell::host {
namespace {

// The default design comes first: it is the fallback for every other key.
const std::array<IconDesign, 4> kDesigns{{
    {"default", icon_data::kDefault},
    {"nightflight", icon_data::kNightflight},
    {"almanac", icon_data::kAlmanac},
    {"inkwash", icon_data::kInkwash},
}};

}  // namespace

const IconDesign& icon_design_for(std::string_view key) {
  for (const IconDesign& design : kDesigns)
    if (design.key == key) return design;
  return kDesigns.front();
}

std::optional<platform::RgbaImage> default_window_icon() {
  auto decoded = platform::decode_png(kDesigns.front().png);
  if (auto* image = std::get_if<platform::RgbaImage>(&decoded)) return std::move(*image);
  return std::nullopt;
}

}  // namespace tidewell::host
