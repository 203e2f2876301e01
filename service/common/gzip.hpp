// gzip (RFC 1952) compression with zlib; deterministic (no name, no time).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tidewell {

std::string gzip_compress(std::string_view data, int level = 6);
// Nothing when the input is no valid gzip stream.
std::optional<std::string> gzip_decompress(std::string_view data);

}  // namespace tidewell
