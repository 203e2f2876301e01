// tidewell-embed <directory> <output.cpp>
// Compresses every file under <directory> and writes the embedded-file table
// that serves them (src/serve/embedded_files.h).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/embed/brotli_compress.h"
#include "tools/embed/inline_scripts.h"
#include "tools/embed/perfect_hash_layout.h"
#include "tools/embed/source_files.h"
#include "tools/embed/table_source.h"

namespace {

namespace fs = std::filesystem;
using namespace tidewell::embed;

bool is_html(const std::string& key) {
  return key.size() >= 5 && key.compare(key.size() - 5, 5, ".html") == 0;
}

// Through a temporary file, so an interrupted build never leaves a half
// written source that looks up to date.
void write_atomically(const fs::path& out, const std::string& text) {
  const fs::path temp = out.string() + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) throw std::runtime_error("cannot write " + temp.string());
  }
  fs::rename(temp, out);
}

void embed(const fs::path& dir, const fs::path& out) {
  std::vector<EmbeddedSource> files;
  std::vector<std::string> keys;
  for (const SourceFile& source : read_source_files(dir)) {
    EmbeddedSource file{source.key, brotli_compress(source.bytes), {}};
    if (is_html(source.key)) {
      for (const std::string_view script : inline_scripts(source.bytes)) {
        file.script_hashes.push_back(csp_sha256(script));
      }
    }
    keys.push_back(source.key);
    files.push_back(std::move(file));
  }
  write_atomically(out, table_source(files, layout_perfect_hash(keys)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tidewell-embed <directory> <output.cpp>\n");
    return 2;
  }
  try {
    embed(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tidewell-embed: %s\n", e.what());
    return 1;
  }
  return 0;
}
