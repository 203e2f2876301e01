// The data generator's full run: every pack's year files 1901-2100, the lunar
// tables and the index, written to a temporary directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "service/datagen/packs.hpp"

namespace {

void FullRun(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("tidewell-datagen-bench-" + std::to_string(::getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    const auto report = tidewell::datagen::generate({dir, 1901, 2100, 0});
    state.counters["files"] = static_cast<double>(report.files);
    state.counters["MB"] = static_cast<double>(report.bytes) / 1e6;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(FullRun)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
