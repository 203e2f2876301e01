/*
 * Resolves bearer tokens to accounts and manages the devices and tokens tables. issue records the
 * device from a sign-in body and stores only the SHA-256 hex of a fresh token, returning the raw
 * token just once. account_of later hashes the header's token to find that row, joined with its
 * account. refusal turns the lookup into a 401 or 403 answer. logout, refuse and me take the
 * store's turn themselves, while the other methods expect the caller to hold it.
 */
#include "service/server/account/tokens.hpp"

#include <string_view>

#include "service/server/account/secrets.hpp"

namespace tidewell::service::account {
namespace {

// The header must start with this exact, case-sensitive text, trailing space included.
constexpr std::string_view kAuthScheme = "Account ";

}  // namespace

Answer unauthorized() { return error_answer(401, "unauthorized"); }

std::optional<Answer> refusal(const std::optional<AccountRow>& account) {
  if (!account) return unauthorized();
  // A missing account is checked before disabled, so an unknown token always gets 401.
  if (account->disabled) return error_answer(403, "disabled");
  return std::nullopt;
}

void Tokens::create_tables(sql::Database& db) {
  db.exec(R"sql(
CREATE TABLE IF NOT EXISTS devices(
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  device_key TEXT NOT NULL,
  device_name TEXT NOT NULL,
  platform TEXT NOT NULL,
  added_at INTEGER NOT NULL,
  last_seen INTEGER NOT NULL,
  PRIMARY KEY(account_id, device_key));
CREATE TABLE IF NOT EXISTS tokens(
  token_hash TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  device_key TEXT NOT NULL,
  created_at INTEGER NOT NULL);
)sql");
}

std::optional<AccountRow> Tokens::account_of(const std::string& authorization) {
  if (!authorization.starts_with(kAuthScheme)) return std::nullopt;
  const std::string token = authorization.substr(kAuthScheme.size());
  if (token.empty()) return std::nullopt;
  sql::Statement q(store_.db, std::string(kAccountColumns) +
                                  ", t.device_key FROM tokens t JOIN accounts a ON a.id = t.account_id "
                                  "WHERE t.token_hash = ?1");
  q.bind(1, sha256_hex(token));
  // The device key is read at index 8, the column selected right after kAccountColumns.
  if (!q.step()) return std::nullopt;
  AccountRow row = account_row(q);
  row.device_key = q.column_text(8);
  return row;
}

nlohmann::json Tokens::issue(const AccountRow& account, const nlohmann::json& body) {
  const int64_t now = store_.clock.now_ms();
  const std::string device_key = text_field(body, "device_key");
  // Without a device key no devices row is written, yet a token is still issued carrying an empty
  // device key. A repeat sign-in from a known key updates name, platform and last_seen but keeps
  // added_at.
  if (!device_key.empty()) {
    sql::Statement device(store_.db,
                          "INSERT INTO devices(account_id, device_key, device_name, platform, added_at, last_seen) "
                          "VALUES(?1, ?2, ?3, ?4, ?5, ?5) ON CONFLICT(account_id, device_key) DO UPDATE SET "
                          "device_name = excluded.device_name, platform = excluded.platform, last_seen = ?5");
    device.bind(1, account.id).bind(2, device_key).bind(3, text_field(body, "device_name"));
    device.bind(4, text_field(body, "platform")).bind(5, now).run();
  }
  const std::string token = new_token();
  sql::Statement add(store_.db,
                     "INSERT INTO tokens(token_hash, account_id, device_key, created_at) VALUES(?1, ?2, ?3, ?4)");
  add.bind(1, sha256_hex(token)).bind(2, account.id).bind(3, device_key).bind(4, now).run();
  return {{"token", token}, {"account", account_json(account)}};
}

bool Tokens::knows_device(int64_t account_id, const std::string& device_key) {
  // An empty key is never a known device, matching issue, which records no row for one.
  if (device_key.empty()) return false;
  sql::Statement q(store_.db, "SELECT 1 FROM devices WHERE account_id = ?1 AND device_key = ?2");
  q.bind(1, account_id).bind(2, device_key);
  return q.step();
}

void Tokens::revoke_all(int64_t account_id) {
  // Only tokens are deleted; the account's devices rows stay.
  sql::Statement tokens(store_.db, "DELETE FROM tokens WHERE account_id = ?1");
  tokens.bind(1, account_id).run();
}

// POST /logout (no body): revokes the token it carries.
Answer Tokens::logout(const std::string& authorization) {
  std::lock_guard lock(store_.turn);
  // A disabled account can still log out, since only the token's existence is checked. The prefix
  // was verified there, so the substring below is the token itself.
  if (!account_of(authorization)) return unauthorized();
  sql::Statement revoke(store_.db, "DELETE FROM tokens WHERE token_hash = ?1");
  revoke.bind(1, sha256_hex(authorization.substr(kAuthScheme.size()))).run();
  return {};
}

std::optional<Answer> Tokens::refuse(const std::string& authorization) {
  std::lock_guard lock(store_.turn);
  return refusal(account_of(authorization));
}

// GET /me: the account, with the devices that signed in to it.
Answer Tokens::me(const std::string& authorization) {
  std::lock_guard lock(store_.turn);
  const auto account = account_of(authorization);
  if (auto refused = refusal(account)) return *refused;
  nlohmann::json answer = account_json(*account);
  nlohmann::json devices = nlohmann::json::array();
  sql::Statement q(store_.db,
                   "SELECT device_name, platform, last_seen FROM devices WHERE account_id = ?1 ORDER BY added_at");
  q.bind(1, account->id);
  while (q.step())
    devices.push_back({{"device_name", q.column_text(0)}, {"platform", q.column_text(1)},
                       {"last_seen", iso_utc(q.column_int(2))}});
  answer["devices"] = std::move(devices);
  return {200, std::move(answer)};
}

}  // namespace tidewell::service::account
