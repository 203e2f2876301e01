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
// What a shell command prints on standard output; throws when it cannot be
// run or prints nothing (a reference tool missing).
std::string command_output(const std::string& command);

}  // namespace tidewell::datagen::testing
