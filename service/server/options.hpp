// Command-line options of tidewell-service.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef TIDEWELL_SERVICE_DEFAULT_PORT
#error "TIDEWELL_SERVICE_DEFAULT_PORT must be defined by the build"
#endif

namespace tidewell::service {

struct ServiceOptions {
  // Loopback only: the stand-in never listens on another interface.
  std::string host = "127.0.0.1";
  // The compiled-in service address's port, below 1024: only root may bind
  // it, and the installed service takes it from its systemd socket unit
  // instead. 0 asks the system for any free port (the in-process tests).
  int port = TIDEWELL_SERVICE_DEFAULT_PORT;
  // Generated packs and lunar tables, served under "/datapack/".
  std::filesystem::path data_dir;
  // A built front end (a directory like dist/) served at "/", when given.
  std::optional<std::filesystem::path> web_dir;
  // The schema-1 holiday dataset served at "/api/v1/holidays"; the built-in
  // copy of the front end's snapshot (version 4) when not given.
  std::optional<std::filesystem::path> holidays_file;
  // The SQLite file of accounts and sync records (created when missing);
  // without it they live in memory and end with the process.
  std::optional<std::filesystem::path> db_file;
  // The key of the sync records sealed in the database (--key).
  std::optional<std::filesystem::path> key_file;
  // The key file in force: key_file, else the database's path with ".key"
  // appended; created (mode 0600) when missing. Without a database, none: a
  // random key for this run only.
  std::optional<std::filesystem::path> records_key_file() const;
  // The "/_test/" hooks exist only when this is set.
  bool test_hooks = false;
};

// The outcome of reading the command line: options to run with, or a text to
// print and an exit code (help, or a usage error).
struct ParsedOptions {
  std::optional<ServiceOptions> options;
  std::string message;
  int exit_code = 0;
};

ParsedOptions parse_options(const std::vector<std::string>& args,
                            const std::filesystem::path& default_data_dir);

}  // namespace tidewell::service
