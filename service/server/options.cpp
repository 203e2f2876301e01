/*
 * Turns the command-line arguments into ServiceOptions, starting from the caller's default data
 * directory and the built-in defaults. Each flag that takes a value consumes the argument after
 * it. The first problem found ends parsing at once with no options. Help yields the usage text
 * with exit code 0; any error yields the message plus usage with exit code 2.
 */
#include "service/server/options.hpp"

#include <charconv>

namespace tidewell::service {
namespace {

// Two levels, so TIDEWELL_SERVICE_DEFAULT_PORT is expanded to its number before being stringized;
// one level would put the macro's name in the text.
#define TIDEWELL_TEXT(x) #x
#define TIDEWELL_NUMBER_TEXT(x) TIDEWELL_TEXT(x)

constexpr const char* kUsage =
    "usage: tidewell-service [--port N] [--data DIR] [--web DIR] [--holidays FILE] [--db FILE] [--key FILE]\n"
    "                        [--test-hooks]\n"
    "  --port N         listen on 127.0.0.1:N (default " TIDEWELL_NUMBER_TEXT(TIDEWELL_SERVICE_DEFAULT_PORT)
    ", the compiled-in service address's; 0 picks a free\n"
    "                   port); a listening socket handed over by systemd is used instead\n"
    "  --data DIR       data directory served under /datapack/ (default: the installed data, else the build's)\n"
    "  --web DIR        serve a built front end (e.g. dist/) at /\n"
    "  --holidays FILE  schema-1 holiday dataset for /api/v1/holidays (default: the built-in copy, version 6)\n"
    "  --db FILE        SQLite file of accounts and sync records (default: in memory only)\n"
    "  --key FILE       key of the sync records sealed in the database, created with mode 0600 when\n"
    "                   missing (default: the --db path with \".key\" appended, e.g. accounts.db.key;\n"
    "                   without --db, a random key kept in memory only); refused unless a regular\n"
    "                   file only its owner may read (chmod 600)\n"
    "  --test-hooks     enable the /_test/ hooks (tests only)\n";

// A nonzero exit code makes main print this message to stderr.
ParsedOptions usage_error(const std::string& why) {
  return {std::nullopt, "tidewell-service: " + why + "\n" + kUsage, 2};
}

}  // namespace

// An explicit --key wins even without --db; with --db accounts.db alone this gives
// accounts.db.key.
std::optional<std::filesystem::path> ServiceOptions::records_key_file() const {
  if (key_file) return key_file;
  if (db_file) return db_file->string() + ".key";
  return std::nullopt;
}

ParsedOptions parse_options(const std::vector<std::string>& args,
                            const std::filesystem::path& default_data_dir) {
  ServiceOptions options;
  options.data_dir = default_data_dir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances i past the value so the loop skips it; false when the flag is the last argument,
    // and any next argument, even another flag, is taken as the value.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      // Returns at once, even after earlier flags; exit code 0 makes main print to stdout.
      return {std::nullopt, kUsage, 0};
    } else if (arg == "--test-hooks") {
      options.test_hooks = true;
    } else if (arg == "--port") {
      if (!value(v)) return usage_error("--port needs a value");
      int port = -1;
      // The end check rejects trailing text such as "80x", and overflow sets ec; "-1" parses but
      // fails the range test, while 0 passes and asks for any free port.
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
      if (ec != std::errc() || end != v.data() + v.size() || port < 0 || port > 65535) {
        return usage_error("bad port: " + v);
      }
      options.port = port;
    } else if (arg == "--data") {
      if (!value(v)) return usage_error("--data needs a directory");
      // A repeated flag overwrites the earlier value.
      options.data_dir = v;
    } else if (arg == "--web") {
      if (!value(v)) return usage_error("--web needs a directory");
      options.web_dir = v;
    } else if (arg == "--holidays") {
      if (!value(v)) return usage_error("--holidays needs a file");
      options.holidays_file = v;
    } else if (arg == "--db") {
      if (!value(v)) return usage_error("--db needs a file");
      options.db_file = v;
    } else if (arg == "--key") {
      if (!value(v)) return usage_error("--key needs a file");
      options.key_file = v;
    } else {
      return usage_error("unknown argument: " + arg);
    }
  }
  return {options, "", 0};
}

}  // namespace tidewell::service
