#include "tools/embed/perfect_hash_layout.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "src/serve/perfect_hash.h"

namespace tidewell::embed {
namespace {

// Tries per bucket before giving up. With slots at most half full a bucket
// needs a handful; this bound only stops a runaway build.
constexpr std::uint32_t kMaxSeedTries = 1u << 24;

}  // namespace

PerfectHashLayout layout_perfect_hash(std::span<const std::string> keys) {
  const std::size_t n = keys.size();
  // About four keys to a bucket; at least twice as many slots as keys.
  const std::size_t bucket_count = std::bit_ceil(std::max<std::size_t>(1, (n + 3) / 4));
  const std::size_t slot_count = std::bit_ceil(std::max<std::size_t>(1, 2 * n));

  std::vector<std::vector<std::uint32_t>> buckets(bucket_count);
  for (std::uint32_t i = 0; i < n; ++i) {
    buckets[serve::bucket_of(keys[i], bucket_count)].push_back(i);
  }
  // Fullest buckets first, while the slots are still mostly free; ties by
  // bucket number keep the result deterministic.
  std::vector<std::size_t> order(bucket_count);
  for (std::size_t b = 0; b < bucket_count; ++b) order[b] = b;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  PerfectHashLayout layout{std::vector<std::uint32_t>(bucket_count, 0),
                           std::vector<std::uint32_t>(slot_count, 0)};
  std::vector<std::size_t> taken;
  for (const std::size_t b : order) {
    const std::vector<std::uint32_t>& members = buckets[b];
    if (members.empty()) break;
    bool placed = false;
    for (std::uint32_t seed = 1; seed <= kMaxSeedTries && !placed; ++seed) {
      taken.clear();
      placed = true;
      for (const std::uint32_t key : members) {
        const std::size_t slot = serve::slot_of(keys[key], seed, slot_count);
        if (layout.slots[slot] != 0 || std::find(taken.begin(), taken.end(), slot) != taken.end()) {
          placed = false;
          break;
        }
        taken.push_back(slot);
      }
      if (!placed) continue;
      layout.bucket_seeds[b] = seed;
      for (std::size_t k = 0; k < members.size(); ++k) layout.slots[taken[k]] = members[k] + 1;
    }
    if (!placed) throw std::runtime_error("no perfect hash seed for bucket " + std::to_string(b));
  }
  return layout;
}

}  // namespace tidewell::embed
