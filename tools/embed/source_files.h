#pragma once
// The files of a directory as the table will key them.
#include <filesystem>
#include <string>
#include <vector>

namespace tidewell::embed {

struct SourceFile {
  std::string key;    // "/" + the path relative to the directory, with "/" separators
  std::string bytes;  // the file's contents
};

// Every regular file under `dir`, sorted by key so the generated source is
// the same on every build. Throws std::runtime_error when `dir` is no directory
// or a file cannot be read.
std::vector<SourceFile> read_source_files(const std::filesystem::path& dir);

}  // namespace tidewell::embed
