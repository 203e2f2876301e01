// The accounts table: one row per address, with its password hash and the
// totals of its sync records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "service/server/account/sqlite.hpp"

namespace tidewell::service::account {

struct AccountRow {
  int64_t id = 0;
  std::string email;
  std::string password_hash;
  int64_t created_at = 0;
  bool disabled = false;
  int64_t counter = 0;
  int64_t stored_bytes = 0;
  std::optional<int64_t> pull_page_size;
  // The device key the token was issued to (found by token only).
  std::string device_key;
};

void create_account_table(sql::Database& db);

// The columns of an AccountRow, "a" naming the accounts table; a query that
// starts with them reads its row with account_row.
inline constexpr std::string_view kAccountColumns =
    "SELECT a.id, a.email, a.password_hash, a.created_at, a.disabled, a.counter, a.stored_bytes, a.pull_page_size ";
AccountRow account_row(const sql::Statement& q);

std::optional<AccountRow> account_by_email(sql::Database& db, const std::string& email);

// The account as answers show it: {"email", "created_at"}.
nlohmann::json account_json(const AccountRow& account);

}  // namespace tidewell::service::account
