#include "service/tests/data_files.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "service/common/gzip.hpp"

namespace tidewell::datagen::testing {

std::filesystem::path data_dir() { return TIDEWELL_SERVICE_DATA_DIR; }

namespace {
std::string read_bytes(const std::string& relative) {
  std::ifstream in(data_dir() / relative, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + (data_dir() / relative).string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

nlohmann::json read_gz_json(const std::string& relative) {
  auto text = gzip_decompress(read_bytes(relative));
  if (!text) throw std::runtime_error(relative + " is no gzip stream");
  return nlohmann::json::parse(*text);
}

nlohmann::json read_json(const std::string& relative) { return nlohmann::json::parse(read_bytes(relative)); }

}  // namespace tidewell::datagen::testing
