#pragma once
// Test helper: a whole file's bytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tidewell::serve::testing {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tidewell::serve::testing
