/*
 * Creates the accounts table and reads its rows into AccountRow. A query starts with
 * kAccountColumns so that account_row can read its columns by position, and account_json turns a
 * row into what answers show.
 */
#include "service/server/account/account_table.hpp"

#include "service/server/account/answer.hpp"

namespace tidewell::service::account {

void create_account_table(sql::Database& db) {
  db.exec(R"sql(
CREATE TABLE IF NOT EXISTS accounts(
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  disabled INTEGER NOT NULL DEFAULT 0,
  counter INTEGER NOT NULL DEFAULT 0,
  stored_bytes INTEGER NOT NULL DEFAULT 0,
  pull_page_size INTEGER);
)sql");
}

AccountRow account_row(const sql::Statement& q) {
  AccountRow row;
  row.id = q.column_int(0);
  row.email = q.column_text(1);
  row.password_hash = q.column_text(2);
  row.created_at = q.column_int(3);
  row.disabled = q.column_int(4) != 0;
  row.counter = q.column_int(5);
  row.stored_bytes = q.column_int(6);
  // A NULL pull_page_size leaves the optional empty; device_key is never filled here.
  if (!q.column_is_null(7)) row.pull_page_size = q.column_int(7);
  return row;
}

std::optional<AccountRow> account_by_email(sql::Database& db, const std::string& email) {
  // email is UNIQUE, so matching the exact text finds one row or none.
  sql::Statement q(db, std::string(kAccountColumns) + "FROM accounts a WHERE a.email = ?1");
  q.bind(1, email);
  if (!q.step()) return std::nullopt;
  return account_row(q);
}

nlohmann::json account_json(const AccountRow& account) {
  return {{"email", account.email}, {"created_at", iso_utc(account.created_at)}};
}

}  // namespace tidewell::service::account
