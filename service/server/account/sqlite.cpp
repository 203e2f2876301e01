/*
 * Wraps SQLite's C interface in three RAII types: Database owns the connection, Statement a
 * prepared statement on it, Transaction a BEGIN IMMEDIATE that rolls back unless committed.
 * Failures throw Error with SQLite's message. Statements and transactions hold a reference, so the
 * Database must outlive them.
 */
#include "service/server/account/sqlite.hpp"

#include <sqlite3.h>

#include <stdexcept>

namespace tidewell::service::sql {
namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw Error(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Database::Database(const std::string& path) {
  // FULLMUTEX makes SQLite serialize calls from several threads on this connection.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // sqlite3_open_v2 usually returns a handle even on failure, and it must still be closed.
    sqlite3_close(db_);
    db_ = nullptr;
    throw Error("cannot open the database " + path + ": " + why);
  }
  // Another process (a second service on the same file) waits instead of failing.
  sqlite3_busy_timeout(db_, 5000);
}

Database::~Database() { sqlite3_close(db_); }

// -1 (no "main" database) and 1 (read-only) both count as not writable.
bool Database::writable() const { return sqlite3_db_readonly(db_, "main") == 0; }

void Database::exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error ? error : "unknown error";
    // The message is SQLite's allocation, freed after copying.
    sqlite3_free(error);
    throw Error("database: " + why);
  }
}

std::string Database::query_text(const std::string& sql) {
  Statement statement(*this, sql);
  return statement.step() ? statement.column_text(0) : std::string();
}

int64_t Database::last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }

Statement::Statement(Database& db, std::string_view sql) : db_(db) {
  // The length is passed, so no closing NUL is needed; only the first statement in the text is
  // compiled.
  if (sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
    fail(db.handle(), "database: cannot prepare");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail(db_.handle(), "database: bind");
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end after the call.
  if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    fail(db_.handle(), "database: bind");
  return *this;
}

Statement& Statement::bind_null(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail(db_.handle(), "database: bind");
  return *this;
}

Statement& Statement::bind_blob(int index, std::string_view bytes) {
  if (sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    fail(db_.handle(), "database: bind");
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Any other code, SQLITE_BUSY after the timeout included, throws.
  fail(db_.handle(), "database: step");
}

void Statement::run() {
  while (step()) {
  }
}

int64_t Statement::column_int(int index) const { return sqlite3_column_int64(stmt_, index); }

std::string Statement::column_text(int index) const {
  // Text comes before its byte count, the order SQLite needs; a NULL column gives an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, index))) : std::string();
}

bool Statement::column_is_null(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

bool Statement::column_is_blob(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_BLOB; }

std::string Statement::column_bytes(int index) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, index));
  // A NULL column or a zero-length blob yields a null pointer.
  return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(stmt_, index))) : std::string();
}

// IMMEDIATE takes the write lock now, so any busy wait happens here, not mid-transaction.
Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (done_) return;
  // Destructors must not throw; rollback errors are dropped.
  try {
    db_.exec("ROLLBACK");
  } catch (...) {
  }
}

void Transaction::commit() {
  db_.exec("COMMIT");
  // Set only after COMMIT succeeds, so a failed commit is still rolled back.
  done_ = true;
}

}  // namespace tidewell::service::sql
