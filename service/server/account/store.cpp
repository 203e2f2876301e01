#include "service/server/account/store.hpp"

#include <stdexcept>

namespace tidewell::service::account {

Store::Store(const std::string& db_path) : db(db_path) {
  // SQLite opens a file it may not write for reading only, without a word;
  // every write would then fail.
  if (!db.writable())
    throw std::runtime_error("the database " + db_path + " cannot be written (a read-only file or folder)");
  // WAL: readers never wait for the writer, and a crash loses no committed
  // request. A restart keeps every account's counter, so no cursor is stranded.
  db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

}  // namespace tidewell::service::account
