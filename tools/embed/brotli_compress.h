#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tidewell::embed {

// `bytes` in brotli's published format at the highest quality; the build pays
// for the time once, every start of the program profits from the size.
std::vector<std::uint8_t> brotli_compress(std::string_view bytes);

}  // namespace tidewell::embed
