// Serving the front end's script: unpacking it and building the answer, as
// the web view's every page load does. Before the timings it prints how much
// the stored files shrink.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host-config/config.h"
#include "src/serve/embedded_files.h"
#include "src/serve/serve.h"
#include "src/serve/unpack.h"

namespace {

namespace fs = std::filesystem;
using namespace tidewell;

// Each regular file under the dist directory becomes "/" plus its path relative to that directory,
// with forward slashes. For example, assets/app.js becomes "/assets/app.js". Sorting makes the
// order the same on every run.
std::vector<std::string> built_keys() {
  const fs::path dist = TIDEWELL_DIST_DIR;
  std::vector<std::string> keys;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dist)) {
    if (entry.is_regular_file()) {
      keys.push_back("/" + entry.path().lexically_relative(dist).generic_string());
    }
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The first ".js" key in sorted order is chosen. If there is none, the empty key leaves the URL as
// the bare origin.
std::string script_key() {
  for (const std::string& key : built_keys()) {
    if (key.ends_with(".js")) return key;
  }
  return {};
}

// One BENCH line (see bench/benchLine.ts): the stored and unpacked bytes.
void print_sizes() {
  std::size_t stored = 0;
  std::size_t unpacked = 0;
  std::size_t missing = 0;
  for (const std::string& key : built_keys()) {
    const serve::EmbeddedFile* file = serve::embedded_files().find(key);
    // A built file with no embedded entry is counted as missing and adds nothing to either total.
    if (file == nullptr) {
      ++missing;
      continue;
    }
    // The stored size is the Brotli data, and the unpacked size is what serve::unpack returns from
    // it.
    stored += file->brotli.size();
    unpacked += serve::unpack(file->brotli).size();
  }
  std::printf("BENCH {\"bench\": \"embedded front end size\", \"stored_bytes\": %zu, \"unpacked_bytes\": %zu, "
              "\"missing_files\": %zu}\n",
              stored, unpacked, missing);
  // Ahead of the benchmark library's own report.
  std::fflush(stdout);
}

void BM_ServeScript(benchmark::State& state) {
  const std::string url = std::string(config::kPageOrigin) + script_key();
  std::size_t bytes = 0;
  for (auto _ : state) {
    serve::Response response = serve::serve_request(serve::embedded_files(), url,
                                                    config::kContentSecurityPolicy,
                                                    config::kPageOrigin);
    // A non-200 answer ends the run and reports the answer's body as the error.
    if (response.status != 200) {
      state.SkipWithError(response.body.c_str());
      break;
    }
    // Only the last answer's size is kept, so the byte rate assumes every answer is the same
    // length.
    bytes = response.body.size();
    benchmark::DoNotOptimize(response);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ServeScript)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The sizes line is printed before the library starts, so it comes ahead of the timing report.
  print_sizes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
