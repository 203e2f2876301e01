// What every part of the account service works on: one SQLite connection
// (WAL), the lock its requests take turns under, and the service's clock.
#pragma once

#include <mutex>
#include <string>

#include "service/server/account/clock.hpp"
#include "service/server/account/sqlite.hpp"

namespace tidewell::service::account {

struct Store {
  // Opens or creates the database. Throws std::runtime_error when it cannot
  // be opened or written.
  explicit Store(const std::string& db_path);

  sql::Database db;
  // One connection: requests take turns (Argon2id runs outside the lock).
  std::mutex turn;
  Clock clock;
};

}  // namespace tidewell::service::account
