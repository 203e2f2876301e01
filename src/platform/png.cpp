/*
 * Decodes a PNG held in memory into tightly packed 8-bit RGBA through libpng's simplified API. It
 * reads the header first, then the pixels into a buffer sized from that header. A failure at
 * either step returns libpng's message text.
 */
#include <png.h>

#include <memory>

#include "src/platform/image.h"

namespace tidewell::platform {
namespace {

struct PngImageFree {
  void operator()(png_image* image) const { png_image_free(image); }
};

}  // namespace

std::variant<RgbaImage, std::string> decode_png(std::span<const std::uint8_t> png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Frees libpng's decoder state on every path, error paths included.
  std::unique_ptr<png_image, PngImageFree> guard(&image);
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::string(image.message);
  // The output format may only be chosen after the header is read, and that read fills in the
  // width and height.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  // For RGBA the size is width × height × 4, for example 16 × 16 → 1024 bytes.
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks libpng for rows packed with no padding.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return std::string(image.message);
  return out;
}

}  // namespace tidewell::platform
