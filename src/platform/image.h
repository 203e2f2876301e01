#pragma once
// A decoded picture in straight (non-premultiplied) RGBA, 8 bits per channel,
// rows top to bottom without padding.
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tidewell::platform {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

// Decodes a PNG of any colour type into RGBA; on failure the decoder's message.
std::variant<RgbaImage, std::string> decode_png(std::span<const std::uint8_t> png);

}  // namespace tidewell::platform
