#include "service/server/account/accounts.hpp"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "service/server/account/rules.hpp"
#include "service/server/account/secrets.hpp"
#include "service/server/account/sync_merge.hpp"

namespace tidewell::service::account {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  disabled INTEGER NOT NULL DEFAULT 0,
  counter INTEGER NOT NULL DEFAULT 0,
  stored_bytes INTEGER NOT NULL DEFAULT 0,
  pull_page_size INTEGER);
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
-- failures were counted per account before; they last 15 minutes, so the
-- old table simply goes
DROP TABLE IF EXISTS login_failures;
CREATE TABLE IF NOT EXISTS failed_logins(email TEXT NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS failed_logins_by_email ON failed_logins(email, at);
CREATE INDEX IF NOT EXISTS failed_logins_by_time ON failed_logins(at);
CREATE TABLE IF NOT EXISTS records(
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  kind TEXT NOT NULL,
  id TEXT NOT NULL,
  -- sealed (RecordCipher) JSON of the fields; plain JSON text in files
  -- written before records were sealed, until the next start seals them
  fields BLOB NOT NULL,
  seq INTEGER NOT NULL,
  deleted INTEGER NOT NULL,
  size INTEGER NOT NULL,
  PRIMARY KEY(account_id, kind, id));
CREATE INDEX IF NOT EXISTS records_by_seq ON records(account_id, seq);
-- per device key, the highest cursor a pull has answered it (see pull)
CREATE TABLE IF NOT EXISTS sync_checkpoints(
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  device_key TEXT NOT NULL,
  cursor INTEGER NOT NULL,
  PRIMARY KEY(account_id, device_key));
)sql";

// A file written before checkpoints were kept: every signed-in device is
// taken to be at most at its account's counter, so none is told to resync
// for a loss this file cannot know of, and a later restore of it still tells
// the devices that went further.
constexpr const char* kSeedCheckpoints = R"sql(
INSERT OR IGNORE INTO sync_checkpoints(account_id, device_key, cursor)
  SELECT DISTINCT t.account_id, t.device_key, a.counter FROM tokens t JOIN accounts a ON a.id = t.account_id;
)sql";

constexpr std::string_view kAuthScheme = "Account ";

std::string text_field(const nlohmann::json& body, const char* name) {
  if (!body.is_object()) return {};
  const auto found = body.find(name);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string iso_utc(int64_t ms) {
  const time_t seconds = static_cast<time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
  return text;
}

Answer unauthorized() { return error_answer(401, "unauthorized"); }

// What a sealed record is bound to: its account, kind and id.
std::string row_of(int64_t account_id, const std::string& kind, const std::string& id) {
  return std::to_string(account_id) + "\n" + kind + "\n" + id;
}

// A record as it is stored and sent: fields, seq and whether it is deleted.
struct StoredRecord {
  nlohmann::json fields = nlohmann::json::object();
  int64_t seq = 0;
  size_t size = 0;
  bool exists = false;
};

nlohmann::json item_json(const std::string& kind, const std::string& id, const StoredRecord& record) {
  return {{"kind", kind}, {"id", id}, {"fields", record.fields}, {"seq", record.seq},
          {"deleted", is_deleted(record.fields)}};
}

std::optional<int64_t> parse_since(const std::string& text) {
  if (text.empty()) return 0;
  int64_t value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

Answer error_answer(int status, std::string detail) { return {status, {{"detail", std::move(detail)}}}; }

struct Accounts::AccountRow {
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

namespace {
constexpr const char* kAccountColumns =
    "SELECT a.id, a.email, a.password_hash, a.created_at, a.disabled, a.counter, a.stored_bytes, a.pull_page_size ";
}  // namespace

// The row of a query that starts with kAccountColumns.
Accounts::AccountRow Accounts::account_row(const sql::Statement& q) {
  AccountRow row;
  row.id = q.column_int(0);
  row.email = q.column_text(1);
  row.password_hash = q.column_text(2);
  row.created_at = q.column_int(3);
  row.disabled = q.column_int(4) != 0;
  row.counter = q.column_int(5);
  row.stored_bytes = q.column_int(6);
  if (!q.column_is_null(7)) row.pull_page_size = q.column_int(7);
  return row;
}

Accounts::Accounts(const Storage& storage, bool keep_mail, HashingLimits hashing)
    : outbox_(keep_mail), hashing_(hashing), db_(std::make_unique<sql::Database>(storage.db_path)) {
  init_secrets();
  // SQLite opens a file it may not write for reading only, without a word;
  // every write would then fail.
  if (!db_->writable())
    throw std::runtime_error("the database " + storage.db_path + " cannot be written (a read-only file or folder)");
  // WAL: readers never wait for the writer, and a crash loses no committed
  // request. A restart keeps every account's counter, so no cursor is stranded.
  db_->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
  {
    sql::Transaction tx(*db_);
    const bool had_checkpoints = !db_->query_text(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'sync_checkpoints'").empty();
    db_->exec(kSchema);
    if (!had_checkpoints) db_->exec(kSeedCheckpoints);
    tx.commit();
  }
  seal_records_at_rest(storage.key_file);
}

void Accounts::seal_records_at_rest(const std::optional<std::filesystem::path>& key_file) {
  struct Row {
    int64_t rowid = 0, account_id = 0;
    std::string kind, id, fields;
  };
  auto rows = [this](const char* type, const char* limit) {
    sql::Statement q(*db_, std::string("SELECT rowid, account_id, kind, id, fields FROM records WHERE typeof(fields) = '") +
                               type + "'" + limit);
    std::vector<Row> found;
    while (q.step())
      found.push_back({q.column_int(0), q.column_int(1), q.column_text(2), q.column_text(3), q.column_bytes(4)});
    return found;
  };
  const std::vector<Row> sealed = rows("blob", " LIMIT 1");
  if (!key_file) {
    if (!sealed.empty()) throw std::runtime_error("the database holds sealed records, and no key file was given");
    cipher_.emplace(RecordCipher::random());
  } else {
    // A new key would leave the sealed records unreadable for good.
    if (!sealed.empty() && !std::filesystem::exists(*key_file))
      throw std::runtime_error("the database holds sealed records, but their key file " + key_file->string() +
                               " is missing");
    cipher_.emplace(RecordCipher::from_file(*key_file, sealed.empty()));
  }
  if (!sealed.empty()) {
    const Row& one = sealed.front();
    if (!cipher_->open(one.fields, row_of(one.account_id, one.kind, one.id)))
      throw std::runtime_error("the key file " + key_file->string() + " does not open the database's records");
  }

  // Records of a file written before they were sealed: sealed in place, the
  // clear text overwritten (secure_delete) and the log folded into the file.
  const std::vector<Row> clear = rows("text", "");
  if (clear.empty()) return;
  db_->exec("PRAGMA secure_delete = ON");
  sql::Transaction tx(*db_);
  for (const Row& row : clear) {
    sql::Statement put(*db_, "UPDATE records SET fields = ?2 WHERE rowid = ?1");
    put.bind(1, row.rowid).bind_blob(2, cipher_->seal(row.fields, row_of(row.account_id, row.kind, row.id))).run();
  }
  tx.commit();
  db_->exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA secure_delete = OFF");
}

std::string Accounts::seal_fields(int64_t account_id, const std::string& kind, const std::string& id,
                                  const nlohmann::json& fields) const {
  return cipher_->seal(fields.dump(), row_of(account_id, kind, id));
}

std::optional<nlohmann::json> Accounts::open_fields(int64_t account_id, const std::string& kind, const std::string& id,
                                                    const std::string& sealed) {
  const auto plain = cipher_->open(sealed, row_of(account_id, kind, id));
  auto fields = plain ? nlohmann::json::parse(*plain, nullptr, false) : nlohmann::json();
  if (fields.is_object()) return fields;
  if (damaged_rows_.emplace(account_id, kind, id).second)
    std::cerr << "tidewell-service: the sync record " << kind << " " << id << " of account " << account_id
              << " does not open with the service's key (damaged, or sealed under another key); it is left out of "
                 "pull answers until a device pushes it again\n";
  return std::nullopt;
}

std::optional<std::string> Accounts::hash_in_turn(const std::string& password) {
  const auto slot = hashing_.enter();
  if (!slot) return std::nullopt;
  return hash_password(password);
}

const std::string& Accounts::stand_in_hash() {
  std::call_once(stand_in_once_, [this] { stand_in_hash_ = hash_password(new_token()).value_or(""); });
  return stand_in_hash_;
}

Answer Accounts::busy() const {
  Answer answer = error_answer(503, "busy");
  answer.retry_after = hashing_.limits().retry_after_seconds;
  return answer;
}

Accounts::~Accounts() = default;

std::optional<Accounts::AccountRow> Accounts::account_by_email(const std::string& email) {
  sql::Statement q(*db_, std::string(kAccountColumns) + "FROM accounts a WHERE a.email = ?1");
  q.bind(1, email);
  if (!q.step()) return std::nullopt;
  return account_row(q);
}

std::optional<Accounts::AccountRow> Accounts::account_by_token(const std::string& authorization) {
  if (!authorization.starts_with(kAuthScheme)) return std::nullopt;
  const std::string token = authorization.substr(kAuthScheme.size());
  if (token.empty()) return std::nullopt;
  sql::Statement q(*db_, std::string(kAccountColumns) +
                             ", t.device_key FROM tokens t JOIN accounts a ON a.id = t.account_id WHERE t.token_hash = ?1");
  q.bind(1, sha256_hex(token));
  if (!q.step()) return std::nullopt;
  AccountRow row = account_row(q);
  row.device_key = q.column_text(8);
  return row;
}

std::optional<nlohmann::json> Accounts::open_record(int64_t account_id, const std::string& kind, const std::string& id,
                                                    const std::string& sealed, int64_t seq) {
  const bool met_before = damaged_rows_.contains({account_id, kind, id});
  auto fields = open_fields(account_id, kind, id, sealed);
  if (!fields && !met_before) {
    // Lost as if restored from a copy without it: every device that was
    // answered past it is told to resync, which sends it back whole. Once a
    // run, so that a record no device holds any more sets off no endless
    // round of resyncs.
    sql::Statement lower(*db_, "UPDATE sync_checkpoints SET cursor = ?2 WHERE account_id = ?1 AND cursor > ?2");
    lower.bind(1, account_id).bind(2, seq - 1).run();
  }
  return fields;
}

int64_t Accounts::checkpoint_of(const AccountRow& account) {
  sql::Statement q(*db_, "SELECT cursor FROM sync_checkpoints WHERE account_id = ?1 AND device_key = ?2");
  q.bind(1, account.id).bind(2, account.device_key);
  return q.step() ? q.column_int(0) : 0;
}

bool Accounts::under_hourly_code_limit(const std::string& email) {
  const int64_t now = clock_.now_ms();
  sql::Statement forget(*db_, "DELETE FROM code_requests WHERE at <= ?1");
  forget.bind(1, now - Limits::kHourMs).run();
  sql::Statement q(*db_, "SELECT COUNT(*) FROM code_requests WHERE email = ?1 AND at > ?2");
  q.bind(1, email).bind(2, now - Limits::kHourMs);
  q.step();
  if (q.column_int(0) >= Limits::kCodesPerHour) return false;
  sql::Statement add(*db_, "INSERT INTO code_requests(email, at) VALUES(?1, ?2)");
  add.bind(1, email).bind(2, now).run();
  return true;
}

std::optional<std::string> Accounts::mail_code(const std::string& email, const std::string& purpose) {
  if (!under_hourly_code_limit(email)) return "too_many_codes";
  const std::string code = new_code();
  const std::string salt = new_salt();
  // A new code replaces any earlier one of the same purpose.
  sql::Statement put(*db_,
                     "INSERT OR REPLACE INTO codes(email, purpose, salt, code_hash, expires_at, tries_left) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  put.bind(1, email).bind(2, purpose).bind(3, salt).bind(4, code_hash(salt, code));
  put.bind(5, clock_.now_ms() + Limits::kCodeLifetimeMs).bind(6, int64_t{Limits::kCodeTries}).run();
  outbox_.send({email, "code", purpose, code,
                "Your Tidewell code is " + code + ". It expires in 10 minutes.", clock_.now_ms()});
  return std::nullopt;
}

bool Accounts::take_code(const std::string& email, const std::string& purpose, const std::string& code,
                         CodeUse use) {
  sql::Statement q(*db_, "SELECT salt, code_hash, expires_at, tries_left FROM codes WHERE email = ?1 AND purpose = ?2");
  q.bind(1, email).bind(2, purpose);
  if (!q.step()) return false;
  const std::string salt = q.column_text(0);
  const std::string hash = q.column_text(1);
  const int64_t expires_at = q.column_int(2);
  const int64_t tries_left = q.column_int(3);
  const bool right = clock_.now_ms() < expires_at && tries_left > 0 && same_hash(code_hash(salt, code), hash);
  if (right && use == CodeUse::check) return true;
  if (right || tries_left <= 1 || clock_.now_ms() >= expires_at) {
    sql::Statement used(*db_, "DELETE FROM codes WHERE email = ?1 AND purpose = ?2");
    used.bind(1, email).bind(2, purpose).run();
  } else {
    sql::Statement tried(*db_, "UPDATE codes SET tries_left = tries_left - 1 WHERE email = ?1 AND purpose = ?2");
    tried.bind(1, email).bind(2, purpose).run();
  }
  return right;
}

nlohmann::json Accounts::account_json(const AccountRow& account) {
  return {{"email", account.email}, {"created_at", iso_utc(account.created_at)}};
}

// Remembers the device, issues a token and answers {"token", "account"}.
nlohmann::json Accounts::signed_in(const AccountRow& account, const nlohmann::json& body) {
  const int64_t now = clock_.now_ms();
  const std::string device_key = text_field(body, "device_key");
  if (!device_key.empty()) {
    sql::Statement device(*db_,
                          "INSERT INTO devices(account_id, device_key, device_name, platform, added_at, last_seen) "
                          "VALUES(?1, ?2, ?3, ?4, ?5, ?5) ON CONFLICT(account_id, device_key) DO UPDATE SET "
                          "device_name = excluded.device_name, platform = excluded.platform, last_seen = ?5");
    device.bind(1, account.id).bind(2, device_key).bind(3, text_field(body, "device_name"));
    device.bind(4, text_field(body, "platform")).bind(5, now).run();
  }
  const std::string token = new_token();
  sql::Statement add(*db_, "INSERT INTO tokens(token_hash, account_id, device_key, created_at) VALUES(?1, ?2, ?3, ?4)");
  add.bind(1, sha256_hex(token)).bind(2, account.id).bind(3, device_key).bind(4, now).run();
  return {{"token", token}, {"account", account_json(account)}};
}

// POST /code {"email", "purpose", "locale"}: the same empty answer whether or
// not the address has an account, so the answer tells nobody which do.
Answer Accounts::send_code(const nlohmann::json& body) {
  const auto email = normalized_email(text_field(body, "email"));
  if (!email) return error_answer(400, "invalid_email");
  const std::string purpose = text_field(body, "purpose");
  if (purpose != "register" && purpose != "reset") return error_answer(400, "invalid_request");
  std::lock_guard lock(mutex_);
  sql::Transaction tx(*db_);
  const bool exists = account_by_email(*email).has_value();
  if (purpose == "register" && exists) {
    if (!under_hourly_code_limit(*email)) return error_answer(429, "too_many_codes");
    outbox_.send({*email, "notice", purpose, std::nullopt,
                  "Someone asked to create a Tidewell account with this address, which already has one. "
                  "Sign in, or reset your password.",
                  clock_.now_ms()});
  } else if (purpose == "register" || exists) {
    if (auto problem = mail_code(*email, purpose)) return error_answer(429, *problem);
  } else if (!under_hourly_code_limit(*email)) {
    return error_answer(429, "too_many_codes");
  }
  tx.commit();
  return {};
}

// POST /register {"email", "code", "password", "locale", device fields}.
// Every cheap check comes before the password is hashed, and the code before
// "exists": a right code proves the mailbox, so only its owner learns that
// the address has an account.
Answer Accounts::register_account(const nlohmann::json& body) {
  const auto email = normalized_email(text_field(body, "email"));
  if (!email) return error_answer(400, "invalid_email");
  const std::string password = text_field(body, "password");
  if (auto problem = password_problem(password, *email)) return error_answer(400, *problem);
  const std::string code = text_field(body, "code");
  {
    std::lock_guard lock(mutex_);
    sql::Transaction tx(*db_);
    const bool right = take_code(*email, "register", code, CodeUse::check);
    tx.commit();  // a wrong try counts
    if (!right) return error_answer(400, "invalid_code");
    if (account_by_email(*email)) return error_answer(409, "exists");
  }
  const auto hash = hash_in_turn(password);  // slow on purpose: outside the lock
  if (!hash) return busy();

  std::lock_guard lock(mutex_);
  sql::Transaction tx(*db_);
  if (!take_code(*email, "register", code, CodeUse::spend)) {
    tx.commit();
    return error_answer(400, "invalid_code");
  }
  if (account_by_email(*email)) return error_answer(409, "exists");
  sql::Statement add(*db_, "INSERT INTO accounts(email, password_hash, created_at) VALUES(?1, ?2, ?3)");
  add.bind(1, *email).bind(2, *hash).bind(3, clock_.now_ms()).run();
  const auto account = account_by_email(*email);
  nlohmann::json answer = signed_in(*account, body);
  tx.commit();
  return {200, std::move(answer)};
}

// POST /login {"email", "password", "code", "locale", device fields}. A
// device the account has not seen needs a mailed code as well. An address
// without an account takes the same work and gets the same answers: a hash
// is verified all the same, and failures are counted per address.
Answer Accounts::login(const nlohmann::json& body) {
  const auto email = normalized_email(text_field(body, "email"));
  if (!email) return error_answer(400, "invalid_email");
  std::optional<AccountRow> account;
  int64_t attempt = 0;
  {
    // The attempt counts as a failure until the password proves right, in
    // the same transaction as the check: parallel attempts cannot all slip
    // in under the limit.
    std::lock_guard lock(mutex_);
    sql::Transaction tx(*db_);
    const int64_t window_start = clock_.now_ms() - Limits::kLockWindowMs;
    // Failures are kept for any address, so those past the window go.
    sql::Statement forget(*db_, "DELETE FROM failed_logins WHERE at <= ?1");
    forget.bind(1, window_start).run();
    sql::Statement failures(*db_, "SELECT COUNT(*) FROM failed_logins WHERE email = ?1 AND at > ?2");
    failures.bind(1, *email).bind(2, window_start);
    failures.step();
    if (failures.column_int(0) >= Limits::kFailuresToLock) return error_answer(429, "locked");
    sql::Statement failed(*db_, "INSERT INTO failed_logins(email, at) VALUES(?1, ?2)");
    failed.bind(1, *email).bind(2, clock_.now_ms()).run();
    attempt = db_->last_insert_rowid();
    account = account_by_email(*email);
    tx.commit();
  }
  auto forget_attempt = [&] {
    sql::Statement forget(*db_, "DELETE FROM failed_logins WHERE rowid = ?1");
    forget.bind(1, attempt).run();
  };
  bool matches = false;
  if (auto slot = hashing_.enter()) {
    const std::string password = text_field(body, "password");
    matches = account ? password_matches(account->password_hash, password)
                      : (password_matches(stand_in_hash(), password), false);
  } else {
    std::lock_guard lock(mutex_);
    forget_attempt();
    return busy();
  }
  if (!matches) return error_answer(403, "invalid_credentials");

  std::lock_guard lock(mutex_);
  sql::Transaction tx(*db_);
  forget_attempt();
  account = account_by_email(*email);
  if (!account) {
    tx.commit();
    return error_answer(403, "invalid_credentials");
  }
  if (account->disabled) {
    tx.commit();
    return error_answer(403, "disabled");
  }
  const std::string device_key = text_field(body, "device_key");
  bool known = false;
  if (!device_key.empty()) {
    sql::Statement q(*db_, "SELECT 1 FROM devices WHERE account_id = ?1 AND device_key = ?2");
    q.bind(1, account->id).bind(2, device_key);
    known = q.step();
  }
  if (!known) {
    const std::string code = text_field(body, "code");
    if (code.empty()) {
      if (auto problem = mail_code(*email, "login")) {
        tx.commit();
        return error_answer(429, *problem);
      }
      tx.commit();
      return error_answer(403, "code_required");
    }
    if (!take_code(*email, "login", code, CodeUse::spend)) {
      tx.commit();  // the try counts
      return error_answer(400, "invalid_code");
    }
  }
  sql::Statement cleared(*db_, "DELETE FROM failed_logins WHERE email = ?1");
  cleared.bind(1, *email).run();
  nlohmann::json answer = signed_in(*account, body);
  tx.commit();
  return {200, std::move(answer)};
}

// POST /reset {"email", "code", "password"}: a new password; every token is
// revoked and the lock lifted. The password is hashed only after the code
// proved right; an address without an account has no code to be right.
Answer Accounts::reset(const nlohmann::json& body) {
  const auto email = normalized_email(text_field(body, "email"));
  if (!email) return error_answer(400, "invalid_email");
  const std::string password = text_field(body, "password");
  if (auto problem = password_problem(password, *email)) return error_answer(400, *problem);
  const std::string code = text_field(body, "code");
  {
    std::lock_guard lock(mutex_);
    sql::Transaction tx(*db_);
    const bool right = take_code(*email, "reset", code, CodeUse::check) && account_by_email(*email);
    tx.commit();  // a wrong try counts
    if (!right) return error_answer(400, "invalid_code");
  }
  const auto hash = hash_in_turn(password);
  if (!hash) return busy();

  std::lock_guard lock(mutex_);
  sql::Transaction tx(*db_);
  const auto account = account_by_email(*email);
  if (!take_code(*email, "reset", code, CodeUse::spend) || !account) {
    tx.commit();
    return error_answer(400, "invalid_code");
  }
  sql::Statement set(*db_, "UPDATE accounts SET password_hash = ?2 WHERE id = ?1");
  set.bind(1, account->id).bind(2, *hash).run();
  sql::Statement tokens(*db_, "DELETE FROM tokens WHERE account_id = ?1");
  tokens.bind(1, account->id).run();
  sql::Statement failures(*db_, "DELETE FROM failed_logins WHERE email = ?1");
  failures.bind(1, *email).run();
  tx.commit();
  return {};
}

// POST /logout (no body): revokes the token it carries.
Answer Accounts::logout(const std::string& authorization) {
  std::lock_guard lock(mutex_);
  if (!account_by_token(authorization)) return unauthorized();
  sql::Statement revoke(*db_, "DELETE FROM tokens WHERE token_hash = ?1");
  revoke.bind(1, sha256_hex(authorization.substr(kAuthScheme.size()))).run();
  return {};
}

std::optional<Answer> Accounts::refuse_token(const std::string& authorization) {
  std::lock_guard lock(mutex_);
  const auto account = account_by_token(authorization);
  if (!account) return unauthorized();
  if (account->disabled) return error_answer(403, "disabled");
  return std::nullopt;
}

// GET /me: the account, with the devices that signed in to it.
Answer Accounts::me(const std::string& authorization) {
  std::lock_guard lock(mutex_);
  const auto account = account_by_token(authorization);
  if (!account) return unauthorized();
  if (account->disabled) return error_answer(403, "disabled");
  nlohmann::json answer = account_json(*account);
  nlohmann::json devices = nlohmann::json::array();
  sql::Statement q(*db_,
                   "SELECT device_name, platform, last_seen FROM devices WHERE account_id = ?1 ORDER BY added_at");
  q.bind(1, account->id);
  while (q.step())
    devices.push_back({{"device_name", q.column_text(0)}, {"platform", q.column_text(1)},
                       {"last_seen", iso_utc(q.column_int(2))}});
  answer["devices"] = std::move(devices);
  return {200, std::move(answer)};
}

// POST /sync {"items": [...]}: merges each item field by field and answers
// each one's whole record as it now stands. Nothing is stored unless every
// item is valid and fits.
Answer Accounts::push(const std::string& authorization, const nlohmann::json& body) {
  std::lock_guard lock(mutex_);
  const auto account = account_by_token(authorization);
  if (!account) return unauthorized();
  if (account->disabled) return error_answer(403, "disabled");
  const auto items = parse_push(body, clock_.now_ms() + Limits::kStampLeadMs);
  if (!items) return error_answer(400, "invalid_request");

  sql::Transaction tx(*db_);
  using Key = std::pair<std::string, std::string>;
  std::map<Key, StoredRecord> records;  // the push's working copy
  std::map<Key, bool> changed;
  int64_t counter = account->counter;
  int64_t stored_bytes = account->stored_bytes;
  nlohmann::json answered = nlohmann::json::array();
  for (const PushItem& item : *items) {
    const Key key{item.kind, item.id};
    auto found = records.find(key);
    if (found == records.end()) {
      StoredRecord stored;
      sql::Statement q(*db_, "SELECT fields, seq, size FROM records WHERE account_id = ?1 AND kind = ?2 AND id = ?3");
      q.bind(1, account->id).bind(2, item.kind).bind(3, item.id);
      if (q.step()) {
        // A stored value that does not open is replaced by what this push sends.
        const int64_t seq = q.column_int(1);
        stored = {open_record(account->id, item.kind, item.id, q.column_bytes(0), seq).value_or(nlohmann::json::object()),
                  seq, static_cast<size_t>(q.column_int(2)), true};
      }
      found = records.emplace(key, std::move(stored)).first;
    }
    StoredRecord& record = found->second;
    nlohmann::json merged = merge_fields(record.fields, item.fields);
    if (!record.exists || merged != record.fields) {
      const size_t size = merged.dump().size();
      if (size > Limits::kMaxRecordBytes) return error_answer(413, "item_too_large");
      stored_bytes += static_cast<int64_t>(size) - static_cast<int64_t>(record.size);
      record = {std::move(merged), ++counter, size, true};
      changed[key] = true;
    }
    answered.push_back(item_json(item.kind, item.id, record));
  }
  if (stored_bytes > Limits::kQuotaBytes && stored_bytes > account->stored_bytes)
    return error_answer(413, "quota_exceeded");

  for (const auto& [key, is_changed] : changed) {
    const StoredRecord& record = records[key];
    sql::Statement put(*db_,
                       "INSERT OR REPLACE INTO records(account_id, kind, id, fields, seq, deleted, size) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    put.bind(1, account->id).bind(2, key.first).bind(3, key.second);
    put.bind_blob(4, seal_fields(account->id, key.first, key.second, record.fields));
    put.bind(5, record.seq).bind(6, int64_t{is_deleted(record.fields)}).bind(7, static_cast<int64_t>(record.size));
    put.run();
  }
  sql::Statement totals(*db_, "UPDATE accounts SET counter = ?2, stored_bytes = ?3 WHERE id = ?1");
  totals.bind(1, account->id).bind(2, counter).bind(3, stored_bytes).run();
  tx.commit();
  return {200, {{"items", std::move(answered)}}};
}

// GET /sync?since=N: the records changed after N in seq order, a page at a
// time. "cursor" is the last item's seq while more wait, else the account's
// counter; "more" never comes with an empty page. A record whose stored value
// does not open is left out (the devices keep their copies; see open_record).
//
// "resync" is true when N lies above the device key's checkpoint, the highest
// cursor a pull has answered that key: the device then holds records this
// service no longer has (it was restored from an older copy), whichever device
// has synced since. Such an answer moves no checkpoint, so the device is told
// again until it pulls from within what it was answered.
Answer Accounts::pull(const std::string& authorization, const std::string& since_text) {
  std::lock_guard lock(mutex_);
  const auto account = account_by_token(authorization);
  if (!account) return unauthorized();
  if (account->disabled) return error_answer(403, "disabled");
  const auto since = parse_since(since_text);
  if (!since) return error_answer(400, "invalid_request");
  const int64_t checkpoint = checkpoint_of(*account);
  const bool resync = *since > checkpoint;
  const int64_t page = account->pull_page_size.value_or(Limits::kPullPageSize);
  nlohmann::json items = nlohmann::json::array();
  bool more = false;
  int64_t last_seq = 0;
  {
    // A row at a time: a record left out makes room for the next one.
    sql::Statement q(*db_, "SELECT kind, id, fields, seq FROM records WHERE account_id = ?1 AND seq > ?2 ORDER BY seq");
    q.bind(1, account->id).bind(2, *since);
    while (q.step()) {
      if (static_cast<int64_t>(items.size()) == page) {
        more = true;
        break;
      }
      const std::string kind = q.column_text(0);
      const std::string id = q.column_text(1);
      const int64_t seq = q.column_int(3);
      auto fields = open_record(account->id, kind, id, q.column_bytes(2), seq);
      if (!fields) continue;
      last_seq = seq;
      items.push_back(item_json(kind, id, {std::move(*fields), seq, 0, true}));
    }
  }
  const int64_t cursor = more ? last_seq : account->counter;
  if (!resync && cursor > checkpoint) {
    sql::Statement mark(*db_,
                        "INSERT INTO sync_checkpoints(account_id, device_key, cursor) VALUES(?1, ?2, ?3) "
                        "ON CONFLICT(account_id, device_key) DO UPDATE SET cursor = max(cursor, excluded.cursor)");
    mark.bind(1, account->id).bind(2, account->device_key).bind(3, cursor).run();
  }
  return {200, {{"items", std::move(items)}, {"cursor", cursor}, {"more", more}, {"resync", resync}}};
}

std::optional<std::string> Accounts::email_of_request(const std::string& authorization, const nlohmann::json& body) {
  if (auto email = normalized_email(text_field(body, "email"))) return email;
  std::lock_guard lock(mutex_);
  if (auto account = account_by_token(authorization)) return account->email;
  return std::nullopt;
}

nlohmann::json Accounts::mail_to(const std::string& email) const {
  nlohmann::json list = nlohmann::json::array();
  for (const Mail& mail : outbox_.to(email)) list.push_back(mail.to_json());
  return list;
}

std::optional<nlohmann::json> Accounts::inspect(const std::string& email_text) {
  const auto email = normalized_email(email_text);
  if (!email) return std::nullopt;
  std::lock_guard lock(mutex_);
  const auto account = account_by_email(*email);
  if (!account) return std::nullopt;
  nlohmann::json devices = nlohmann::json::array();
  sql::Statement d(*db_, "SELECT device_key, device_name, platform FROM devices WHERE account_id = ?1 ORDER BY added_at");
  d.bind(1, account->id);
  while (d.step())
    devices.push_back({{"device_key", d.column_text(0)}, {"device_name", d.column_text(1)}, {"platform", d.column_text(2)}});
  nlohmann::json records = nlohmann::json::array();
  sql::Statement r(*db_, "SELECT kind, id, fields, seq FROM records WHERE account_id = ?1 ORDER BY seq");
  r.bind(1, account->id);
  while (r.step()) {
    const std::string kind = r.column_text(0);
    const std::string id = r.column_text(1);
    auto fields = open_fields(account->id, kind, id, r.column_bytes(2));
    if (fields) records.push_back(item_json(kind, id, {std::move(*fields), r.column_int(3), 0, true}));
  }
  sql::Statement t(*db_, "SELECT COUNT(*) FROM tokens WHERE account_id = ?1");
  t.bind(1, account->id);
  t.step();
  return nlohmann::json{{"email", account->email},
                        {"disabled", account->disabled},
                        {"counter", account->counter},
                        {"storedBytes", account->stored_bytes},
                        {"pullPageSize", account->pull_page_size ? nlohmann::json(*account->pull_page_size)
                                                                 : nlohmann::json(nullptr)},
                        {"tokens", t.column_int(0)},
                        {"devices", std::move(devices)},
                        {"records", std::move(records)}};
}

Answer Accounts::configure(const nlohmann::json& body) {
  const auto email = normalized_email(text_field(body, "email"));
  if (!email) return error_answer(400, "invalid_email");
  std::lock_guard lock(mutex_);
  sql::Transaction tx(*db_);
  const auto account = account_by_email(*email);
  if (!account) return error_answer(404, "unknown_account");
  if (const auto disabled = body.find("disabled"); disabled != body.end()) {
    if (!disabled->is_boolean()) return error_answer(400, "invalid_request");
    sql::Statement set(*db_, "UPDATE accounts SET disabled = ?2 WHERE id = ?1");
    set.bind(1, account->id).bind(2, int64_t{disabled->get<bool>()}).run();
  }
  if (const auto page = body.find("pullPageSize"); page != body.end()) {
    sql::Statement set(*db_, "UPDATE accounts SET pull_page_size = ?2 WHERE id = ?1");
    set.bind(1, account->id);
    if (page->is_null()) set.bind_null(2);
    else if (page->is_number_integer() && page->get<int64_t>() >= 1) set.bind(2, page->get<int64_t>());
    else return error_answer(400, "invalid_request");
    set.run();
  }
  tx.commit();
  return {};
}

}  // namespace tidewell::service::account
