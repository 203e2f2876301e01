#include "service/server/account/sign_in.hpp"

#include "service/server/account/account_table.hpp"
#include "service/server/account/limits.hpp"
#include "service/server/account/rules.hpp"
#include "service/server/account/secrets.hpp"

namespace tidewell::service::account {

void SignIn::create_tables(sql::Database& db) {
  db.exec(R"sql(
-- failures were counted per account before; they last 15 minutes, so the
-- old table simply goes
DROP TABLE IF EXISTS login_failures;
CREATE TABLE IF NOT EXISTS failed_logins(email TEXT NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS failed_logins_by_email ON failed_logins(email, at);
CREATE INDEX IF NOT EXISTS failed_logins_by_time ON failed_logins(at);
)sql");
}

std::optional<std::string> SignIn::hash_in_turn(const std::string& password) {
  const auto slot = hashing_.enter();
  if (!slot) return std::nullopt;
  return hash_password(password);
}

const std::string& SignIn::stand_in_hash() {
  std::call_once(stand_in_once_, [this] { stand_in_hash_ = hash_password(new_token()).value_or(""); });
  return stand_in_hash_;
}

Answer SignIn::busy() const {
  Answer answer = error_answer(503, "busy");
  answer.retry_after = hashing_.limits().retry_after_seconds;
  return answer;
}

// POST /register {"email", "code", "password", "locale", device fields}.
// Every cheap check comes before the password is hashed, and the code before
// "exists": a right code proves the mailbox, so only its owner learns that
// the address has an account.
Answer SignIn::register_account(const nlohmann::json& body) {
  const auto email = normalized_email(text_field(body, "email"));
  if (!email) return error_answer(400, "invalid_email");
  const std::string password = text_field(body, "password");
  if (auto problem = password_problem(password, *email)) return error_answer(400, *problem);
  const std::string code = text_field(body, "code");
  {
    std::lock_guard lock(store_.turn);
    sql::Transaction tx(store_.db);
    const bool right = codes_.take(*email, "register", code, MailedCodes::Use::check);
    tx.commit();  // a wrong try counts
    if (!right) return error_answer(400, "invalid_code");
    if (account_by_email(store_.db, *email)) return error_answer(409, "exists");
  }
  const auto hash = hash_in_turn(password);  // slow on purpose: outside the lock
  if (!hash) return busy();

  std::lock_guard lock(store_.turn);
  sql::Transaction tx(store_.db);
  if (!codes_.take(*email, "register", code, MailedCodes::Use::spend)) {
    tx.commit();
    return error_answer(400, "invalid_code");
  }
  if (account_by_email(store_.db, *email)) return error_answer(409, "exists");
  sql::Statement add(store_.db, "INSERT INTO accounts(email, password_hash, created_at) VALUES(?1, ?2, ?3)");
  add.bind(1, *email).bind(2, *hash).bind(3, store_.clock.now_ms()).run();
  const auto account = account_by_email(store_.db, *email);
  nlohmann::json answer = tokens_.issue(*account, body);
  tx.commit();
  return {200, std::move(answer)};
}

// POST /login {"email", "password", "code", "locale", device fields}. A
// device the account has not seen needs a mailed code as well. An address
// without an account takes the same work and gets the same answers: a hash
// is verified all the same, and failures are counted per address.
Answer SignIn::login(const nlohmann::json& body) {
  const auto email = normalized_email(text_field(body, "email"));
  if (!email) return error_answer(400, "invalid_email");
  std::optional<AccountRow> account;
  int64_t attempt = 0;
  {
    // The attempt counts as a failure until the password proves right, in
    // the same transaction as the check: parallel attempts cannot all slip
    // in under the limit.
    std::lock_guard lock(store_.turn);
    sql::Transaction tx(store_.db);
    const int64_t window_start = store_.clock.now_ms() - Limits::kLockWindowMs;
    // Failures are kept for any address, so those past the window go.
    sql::Statement forget(store_.db, "DELETE FROM failed_logins WHERE at <= ?1");
    forget.bind(1, window_start).run();
    sql::Statement failures(store_.db, "SELECT COUNT(*) FROM failed_logins WHERE email = ?1 AND at > ?2");
    failures.bind(1, *email).bind(2, window_start);
    failures.step();
    if (failures.column_int(0) >= Limits::kFailuresToLock) return error_answer(429, "locked");
    sql::Statement failed(store_.db, "INSERT INTO failed_logins(email, at) VALUES(?1, ?2)");
    failed.bind(1, *email).bind(2, store_.clock.now_ms()).run();
    attempt = store_.db.last_insert_rowid();
    account = account_by_email(store_.db, *email);
    tx.commit();
  }
  auto forget_attempt = [&] {
    sql::Statement forget(store_.db, "DELETE FROM failed_logins WHERE rowid = ?1");
    forget.bind(1, attempt).run();
  };
  bool matches = false;
  if (auto slot = hashing_.enter()) {
    const std::string password = text_field(body, "password");
    matches = account ? password_matches(account->password_hash, password)
                      : (password_matches(stand_in_hash(), password), false);
  } else {
    std::lock_guard lock(store_.turn);
    forget_attempt();
    return busy();
  }
  if (!matches) return error_answer(403, "invalid_credentials");

  std::lock_guard lock(store_.turn);
  sql::Transaction tx(store_.db);
  forget_attempt();
  account = account_by_email(store_.db, *email);
  if (!account) {
    tx.commit();
    return error_answer(403, "invalid_credentials");
  }
  if (account->disabled) {
    tx.commit();
    return error_answer(403, "disabled");
  }
  if (!tokens_.knows_device(account->id, text_field(body, "device_key"))) {
    const std::string code = text_field(body, "code");
    if (code.empty()) {
      if (auto problem = codes_.mail(*email, "login")) {
        tx.commit();
        return error_answer(429, *problem);
      }
      tx.commit();
      return error_answer(403, "code_required");
    }
    if (!codes_.take(*email, "login", code, MailedCodes::Use::spend)) {
      tx.commit();  // the try counts
      return error_answer(400, "invalid_code");
    }
  }
  sql::Statement cleared(store_.db, "DELETE FROM failed_logins WHERE email = ?1");
  cleared.bind(1, *email).run();
  nlohmann::json answer = tokens_.issue(*account, body);
  tx.commit();
  return {200, std::move(answer)};
}

// POST /reset {"email", "code", "password"}: a new password; every token is
// revoked and the lock lifted. The password is hashed only after the code
// proved right; an address without an account has no code to be right.
Answer SignIn::reset(const nlohmann::json& body) {
  const auto email = normalized_email(text_field(body, "email"));
  if (!email) return error_answer(400, "invalid_email");
  const std::string password = text_field(body, "password");
  if (auto problem = password_problem(password, *email)) return error_answer(400, *problem);
  const std::string code = text_field(body, "code");
  {
    std::lock_guard lock(store_.turn);
    sql::Transaction tx(store_.db);
    const bool right =
        codes_.take(*email, "reset", code, MailedCodes::Use::check) && account_by_email(store_.db, *email);
    tx.commit();  // a wrong try counts
    if (!right) return error_answer(400, "invalid_code");
  }
  const auto hash = hash_in_turn(password);
  if (!hash) return busy();

  std::lock_guard lock(store_.turn);
  sql::Transaction tx(store_.db);
  const auto account = account_by_email(store_.db, *email);
  if (!codes_.take(*email, "reset", code, MailedCodes::Use::spend) || !account) {
    tx.commit();
    return error_answer(400, "invalid_code");
  }
  sql::Statement set(store_.db, "UPDATE accounts SET password_hash = ?2 WHERE id = ?1");
  set.bind(1, account->id).bind(2, *hash).run();
  tokens_.revoke_all(account->id);
  sql::Statement failures(store_.db, "DELETE FROM failed_logins WHERE email = ?1");
  failures.bind(1, *email).run();
  tx.commit();
  return {};
}

}  // namespace tidewell::service::account
