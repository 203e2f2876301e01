/*
 * Loads test inputs from the build's data directory as raw bytes, JSON or gunzipped JSON, and
 * captures a shell command's standard output. Each helper throws std::runtime_error rather than
 * return an unusable result.
 */
#include "service/tests/data_files.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "service/common/gzip.hpp"

namespace tidewell::datagen::testing {

std::filesystem::path data_dir() { return TIDEWELL_SERVICE_DATA_DIR; }

namespace {
std::string read_bytes(const std::string& relative) {
  std::ifstream in(data_dir() / relative, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + (data_dir() / relative).string());
  // Reads the whole file in binary mode, so compressed bytes pass through unchanged.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

nlohmann::json read_gz_json(const std::string& relative) {
  auto text = gzip_decompress(read_bytes(relative));
  if (!text) throw std::runtime_error(relative + " is no gzip stream");
  return nlohmann::json::parse(*text);
}

nlohmann::json read_json(const std::string& relative) { return nlohmann::json::parse(read_bytes(relative)); }

std::string command_output(const std::string& command) {
  // pclose runs once the pipe leaves scope, even when the empty-output check throws.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buf[65536];
  // Appends 64 KiB chunks until fread returns zero at end of stream or on error.
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe.get())) > 0;) out.append(buf, n);
  if (out.empty()) throw std::runtime_error(command + " printed nothing");
  return out;
}

}  // namespace tidewell::datagen::testing
