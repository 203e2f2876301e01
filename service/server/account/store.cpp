#include "service/server/account/store.hpp"

#include <stdexcept>

#include "service/server/account/private_database.hpp"

namespace tidewell::service::account {
namespace {

bool is_file(const std::string& db_path) { return db_path != ":memory:"; }

// The path, once a missing file is created private (see create_private_database).
const std::string& created_private(const std::string& db_path) {
  if (is_file(db_path)) create_private_database(db_path);
  return db_path;
}

}  // namespace

Store::Store(const std::string& db_path) : db(created_private(db_path)) {
  // SQLite opens a file it may not write for reading only, without a word;
  // every write would then fail.
  if (!db.writable())
    throw std::runtime_error("the database " + db_path + " cannot be written (a read-only file or folder)");
  // Before SQLite opens the -wal and -shm left by an earlier run.
  if (is_file(db_path)) make_database_private(db_path);
  // WAL: readers never wait for the writer, and a crash loses no committed
  // request. A restart keeps every account's counter, so no cursor is stranded.
  db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

}  // namespace tidewell::service::account
