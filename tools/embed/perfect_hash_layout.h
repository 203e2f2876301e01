#pragma once
// Lays a set of paths out over the two-level hash of src/serve/perfect_hash.h
// so that every path has a slot of its own.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tidewell::embed {

struct PerfectHashLayout {
  std::vector<std::uint32_t> bucket_seeds;  // power-of-two size
  std::vector<std::uint32_t> slots;         // key index + 1, or 0; power-of-two size
};

// `keys` must be distinct. Deterministic: the same keys give the same layout.
// Throws std::runtime_error if some bucket finds no seed (not seen in practice).
PerfectHashLayout layout_perfect_hash(std::span<const std::string> keys);

}  // namespace tidewell::embed
