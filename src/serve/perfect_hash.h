#pragma once
// The hash behind the embedded-file table, shared by tools/embed (which lays
// the table out at build time) and the runtime lookup. Both sides must compute
// exactly the same slot for a path, so this is the only definition.
//
// Two levels ("hash and displace"): a path first picks a bucket with a fixed
// seed, then the bucket's own seed, found by the build tool, sends it to a
// slot that no other path of the table uses.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tidewell::serve {

// Seed of the first level; the build tool searches bucket seeds from 1 on.
inline constexpr std::uint32_t kBucketSeed = 0;

// Seeded 32-bit FNV-1a with a final avalanche.
constexpr std::uint32_t path_hash(std::string_view key, std::uint32_t seed) {
  std::uint32_t h = 2166136261u ^ seed;
  for (const char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  // FNV-1a's low bits depend only on the low bits of its input, and slots are
  // taken from the low end: fold the high bits down first.
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

// Both sizes are powers of two.
constexpr std::size_t bucket_of(std::string_view key, std::size_t bucket_count) {
  return path_hash(key, kBucketSeed) & (bucket_count - 1);
}

constexpr std::size_t slot_of(std::string_view key, std::uint32_t bucket_seed,
                              std::size_t slot_count) {
  return path_hash(key, bucket_seed) & (slot_count - 1);
}

constexpr std::size_t perfect_slot(std::string_view key,
                                   std::span<const std::uint32_t> bucket_seeds,
                                   std::size_t slot_count) {
  return slot_of(key, bucket_seeds[bucket_of(key, bucket_seeds.size())], slot_count);
}

}  // namespace tidewell::serve
