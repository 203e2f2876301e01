// A thin RAII layer over SQLite's C interface: one connection, prepared
// statements with bound parameters (never SQL built from outside text), a
// transaction that rolls back unless committed, and sql::Error for every
// failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tidewell::service::sql {

// A failure of the database: what SQLite said, with the step that failed.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Database {
 public:
  // Opens (creating) the file, or a private in-memory database for ":memory:".
  // Throws std::runtime_error when it cannot be opened.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Whether the connection may write: false when the file or its folder is
  // read-only (SQLite then opens it for reading without a word).
  bool writable() const;
  // Runs statements without parameters (schema, pragmas). Throws on failure.
  void exec(const std::string& sql);
  // A single text value of a query without parameters (pragmas).
  std::string query_text(const std::string& sql);
  int64_t last_insert_rowid() const;
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(Database& db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1, as in SQLite.
  Statement& bind(int index, int64_t value);
  Statement& bind(int index, std::string_view text);
  Statement& bind_null(int index);
  Statement& bind_blob(int index, std::string_view bytes);

  // Steps once: true while a row is there, false when done. Throws on error.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  int64_t column_int(int index) const;
  std::string column_text(int index) const;
  bool column_is_null(int index) const;
  bool column_is_blob(int index) const;
  // A BLOB (or TEXT) column's bytes.
  std::string column_bytes(int index) const;

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless commit()ed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace tidewell::service::sql
