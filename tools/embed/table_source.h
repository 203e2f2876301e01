#pragma once
// Writes the C++ source of an embedded-file table (src/serve/embedded_files.h).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/embed/perfect_hash_layout.h"

namespace tidewell::embed {

struct EmbeddedSource {
  std::string key;                         // "/" + relative path
  std::vector<std::uint8_t> brotli;        // the stored bytes
  std::vector<std::string> script_hashes;  // this page's inline scripts, "'sha256-…'"
};

// A translation unit defining `tidewell::serve::embedded_files()` over
// `files`, laid out by `layout` (computed from the files' keys in this order).
std::string table_source(const std::vector<EmbeddedSource>& files, const PerfectHashLayout& layout);

}  // namespace tidewell::embed
