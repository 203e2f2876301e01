#include "tools/embed/brotli_compress.h"

#include <brotli/encode.h>

#include <stdexcept>

namespace tidewell::embed {

std::vector<std::uint8_t> brotli_compress(std::string_view bytes) {
  // Room for the worst case; an empty input still needs a few bytes of framing.
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

}  // namespace tidewell::embed
