/*
 * Collects every regular file under a directory and returns them sorted by key. The key is the
 * path relative to the directory, with a leading slash and "/" separators. read_file sizes its
 * buffer from the size the filesystem reports and fails if the file yields fewer bytes or more.
 */
#include "tools/embed/source_files.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace tidewell::embed {
namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(fs::file_size(path), '\0');
  // A short read fails the read itself; a byte left over for peek means the file grew after its
  // size was taken.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || in.peek() != EOF) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return bytes;
}

}  // namespace

std::vector<SourceFile> read_source_files(const fs::path& dir) {
  if (!fs::is_directory(dir)) throw std::runtime_error(dir.string() + " is not a directory");
  std::vector<SourceFile> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    // For dir/css/site.css the key is "/css/site.css"; generic_string uses "/" on every platform.
    files.push_back({"/" + entry.path().lexically_relative(dir).generic_string(),
                     read_file(entry.path())});
  }
  // Sorting removes any dependence on the order of directory iteration, which the library leaves
  // unspecified.
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.key < b.key; });
  return files;
}

}  // namespace tidewell::embed
