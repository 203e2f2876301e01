// tidewell-datagen: writes the service's data directory (sample packs, lunar
// tables, index). Deterministic; run by the build.
#include <charconv>
#include <chrono>
#include <iostream>
#include <string>

#include "service/datagen/packs.hpp"

namespace {

// Goes to standard output for --help or -h (exit 0), and to standard error after a bad argument or
// a missing --out (exit 2).
constexpr const char* kUsage =
    "usage: tidewell-datagen --out DIR [--first YEAR] [--last YEAR] [--jobs N]\n"
    "  --out DIR     the data directory to write (index.json, packs, lunar tables)\n"
    "  --first YEAR  first year of the packs' year files (default 1901)\n"
    "  --last YEAR   last year of the packs' year files (default 2100)\n"
    "  --jobs N      threads (default: all)\n"
    "The lunar tables always cover lunar years 1901-2099.\n";

// True only when the whole text is a decimal int: "1901" passes, "19o1" stops at the letter and
// fails, and an out-of-range value fails too.
bool parse_int(const std::string& text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tidewell::datagen;
  GeneratorOptions options;
  // A flag that takes a value consumes the next argument only when one exists and, for the numeric
  // flags, only when it parses; otherwise it falls to the error branch, so a trailing "--first"
  // exits with 2.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--out" && has_value) {
      // Takes the next argument as it is, even one that begins with "--".
      options.out = argv[++i];
    } else if (arg == "--first" && has_value && parse_int(argv[i + 1], options.first_year)) {
      ++i;
    } else if (arg == "--last" && has_value && parse_int(argv[i + 1], options.last_year)) {
      ++i;
    } else if (arg == "--jobs" && has_value && parse_int(argv[i + 1], options.jobs)) {
      ++i;
    } else {
      std::cerr << "tidewell-datagen: bad argument: " << arg << "\n" << kUsage;
      return 2;
    }
  }
  // --out is the only required flag.
  if (options.out.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  // Any exception from generation, including the year-range check, becomes exit code 1.
  try {
    const auto start = std::chrono::steady_clock::now();
    const GeneratorReport report = generate(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "tidewell-datagen: " << report.files << " files, " << report.bytes << " bytes, years "
              << options.first_year << "-" << options.last_year << ", fingerprint " << report.fingerprint
              << ", " << seconds << " s\n";
  } catch (const std::exception& e) {
    std::cerr << "tidewell-datagen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
