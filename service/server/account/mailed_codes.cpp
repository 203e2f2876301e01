/*
 * Stores each code hashed with a fresh salt, one per address and purpose, and counts code requests
 * per address over a sliding hour. send() is the POST /code route: under turn and a transaction it
 * chooses between a notice, a fresh code from mail(), or only counting the request. take() later
 * checks a code and keeps it, spends it or uses up a try.
 */
#include "service/server/account/mailed_codes.hpp"

#include "service/server/account/account_table.hpp"
#include "service/server/account/limits.hpp"
#include "service/server/account/rules.hpp"
#include "service/server/account/secrets.hpp"

namespace tidewell::service::account {

void MailedCodes::create_tables(sql::Database& db) {
  db.exec(R"sql(
CREATE TABLE IF NOT EXISTS codes(
  email TEXT NOT NULL,
  purpose TEXT NOT NULL,
  salt TEXT NOT NULL,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  tries_left INTEGER NOT NULL,
  PRIMARY KEY(email, purpose));
CREATE TABLE IF NOT EXISTS code_requests(email TEXT NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS code_requests_by_email ON code_requests(email, at);
)sql");
}

bool MailedCodes::under_hourly_limit(const std::string& email) {
  const int64_t now = store_.clock.now_ms();
  // Rows older than an hour are dropped for every address, not only this one, which keeps the
  // table small.
  sql::Statement forget(store_.db, "DELETE FROM code_requests WHERE at <= ?1");
  forget.bind(1, now - Limits::kHourMs).run();
  sql::Statement q(store_.db, "SELECT COUNT(*) FROM code_requests WHERE email = ?1 AND at > ?2");
  q.bind(1, email).bind(2, now - Limits::kHourMs);
  q.step();
  // A refused request is not recorded: after five requests in the last hour the sixth is refused
  // and the count stays at five.
  if (q.column_int(0) >= Limits::kCodesPerHour) return false;
  sql::Statement add(store_.db, "INSERT INTO code_requests(email, at) VALUES(?1, ?2)");
  add.bind(1, email).bind(2, now).run();
  return true;
}

std::optional<std::string> MailedCodes::mail(const std::string& email, const std::string& purpose) {
  if (!under_hourly_limit(email)) return "too_many_codes";
  const std::string code = new_code();
  const std::string salt = new_salt();
  // A new code replaces any earlier one of the same purpose.
  sql::Statement put(store_.db,
                     "INSERT OR REPLACE INTO codes(email, purpose, salt, code_hash, expires_at, tries_left) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  put.bind(1, email).bind(2, purpose).bind(3, salt).bind(4, code_hash(salt, code));
  put.bind(5, store_.clock.now_ms() + Limits::kCodeLifetimeMs).bind(6, int64_t{Limits::kCodeTries}).run();
  outbox_.send({email, "code", purpose, code,
                "Your Tidewell code is " + code + ". It expires in 10 minutes.", store_.clock.now_ms()});
  return std::nullopt;
}

bool MailedCodes::take(const std::string& email, const std::string& purpose, const std::string& code, Use use) {
  sql::Statement q(store_.db,
                   "SELECT salt, code_hash, expires_at, tries_left FROM codes WHERE email = ?1 AND purpose = ?2");
  q.bind(1, email).bind(2, purpose);
  if (!q.step()) return false;
  const std::string salt = q.column_text(0);
  const std::string hash = q.column_text(1);
  const int64_t expires_at = q.column_int(2);
  const int64_t tries_left = q.column_int(3);
  // An expired code, or one with no tries left, is wrong even when its digits match.
  const bool right = store_.clock.now_ms() < expires_at && tries_left > 0 && same_hash(code_hash(salt, code), hash);
  // check leaves the row untouched, so the request's last step can take the code again with spend.
  if (right && use == Use::check) return true;
  // The row is deleted when the code is right, when this was its last try, or when it has expired;
  // otherwise one try is taken: a wrong code at tries_left 5 leaves 4, and at 1 it deletes the
  // row.
  if (right || tries_left <= 1 || store_.clock.now_ms() >= expires_at) {
    sql::Statement used(store_.db, "DELETE FROM codes WHERE email = ?1 AND purpose = ?2");
    used.bind(1, email).bind(2, purpose).run();
  } else {
    sql::Statement tried(store_.db, "UPDATE codes SET tries_left = tries_left - 1 WHERE email = ?1 AND purpose = ?2");
    tried.bind(1, email).bind(2, purpose).run();
  }
  return right;
}

// POST /code {"email", "purpose", "locale"}: the same empty answer whether or
// not the address has an account, so the answer tells nobody which do.
Answer MailedCodes::send(const nlohmann::json& body) {
  const auto email = normalized_email(text_field(body, "email"));
  if (!email) return error_answer(400, "invalid_email");
  const std::string purpose = text_field(body, "purpose");
  if (purpose != "register" && purpose != "reset") return error_answer(400, "invalid_request");
  std::lock_guard lock(store_.turn);
  sql::Transaction tx(store_.db);
  const bool exists = account_by_email(store_.db, *email).has_value();
  // An address that already has an account gets a notice instead of a code, counted against the
  // limit like a code.
  if (purpose == "register" && exists) {
    if (!under_hourly_limit(*email)) return error_answer(429, "too_many_codes");
    outbox_.send({*email, "notice", purpose, std::nullopt,
                  "Someone asked to create a Tidewell account with this address, which already has one. "
                  "Sign in, or reset your password.",
                  store_.clock.now_ms()});
  } else if (purpose == "register" || exists) {
    if (auto problem = mail(*email, purpose)) return error_answer(429, *problem);
  } else if (!under_hourly_limit(*email)) {
    return error_answer(429, "too_many_codes");
  }
  tx.commit();
  return {};
}

}  // namespace tidewell::service::account
