/*
 * Decompresses a brotli stream into a string with the library's streaming decoder. The output
 * buffer doubles until the decoder reports the end of the stream. Every other outcome throws, and
 * the decoder is destroyed on each path.
 */
#include "src/serve/unpack.h"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tidewell::serve {
namespace {

// Lets unique_ptr destroy the decoder on every exit, the throws included.
struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using Decoder = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

}  // namespace

std::string unpack(std::span<const std::uint8_t> brotli) {
  const Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) throw std::runtime_error("cannot create a brotli decoder");

  std::size_t available_in = brotli.size();
  const std::uint8_t* next_in = brotli.data();
  // Text files shrink to a quarter or so; start there and double as needed.
  std::string out(std::max<std::size_t>(brotli.size() * 4, 256), '\0');
  std::size_t written = 0;
  for (;;) {
    // The decoder moves next_in and available_in itself, so each pass recomputes only the output
    // window.
    std::size_t available_out = out.size() - written;
    auto* next_out = reinterpret_cast<std::uint8_t*>(out.data() + written);
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // Written is buffer size minus room left: with a 1024-byte buffer and 300 bytes of room left,
    // written becomes 724.
    written = out.size() - available_out;
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Success with input left over means other bytes follow the stream.
        if (available_in != 0) throw std::runtime_error("brotli: unexpected bytes after the stream");
        out.resize(written);
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        // The resize may move the buffer, which is why next_out is taken afresh from out.data() on
        // the next pass.
        out.resize(out.size() * 2);
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        // All input was handed over at once, so a request for more means the stream ends early.
        throw std::runtime_error("brotli: the stream is cut short");
      case BROTLI_DECODER_RESULT_ERROR:
      default:
        throw std::runtime_error(std::string("brotli: ") +
                                 BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
    }
  }
}

}  // namespace tidewell::serve
