// FNV-1a, 64 bit: the content hash of the pack index fingerprint and of the
// holiday dataset's entity tag. Not for security, only to tell contents apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tidewell {

inline uint64_t fnv1a64(std::string_view data, uint64_t h = 0xcbf29ce484222325ull) {
  for (unsigned char c : data) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

inline std::string hex64(uint64_t v) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) s[i] = kHex[v & 15];
  return s;
}

}  // namespace tidewell
