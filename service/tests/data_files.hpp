// Reading the generated data directory in tests.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace tidewell::datagen::testing {

// The build's data directory (build/service-data).
std::filesystem::path data_dir();
// A ".json.gz" file of the data directory, decompressed and parsed; fails
// the test (throws) when it cannot be read.
nlohmann::json read_gz_json(const std::string& relative);
nlohmann::json read_json(const std::string& relative);

}  // namespace tidewell::datagen::testing
