// Accounts and sync records of the stand-in, kept in one SQLite file (WAL).
// Each operation is one request of the account service: it reads the request
// body, runs in one transaction and yields the answer's status and JSON body.
// Errors are {"detail": code}; every success is a JSON object.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "service/server/account/clock.hpp"
#include "service/server/account/hashing_queue.hpp"
#include "service/server/account/outbox.hpp"
#include "service/server/account/record_cipher.hpp"
#include "service/server/account/sqlite.hpp"

namespace tidewell::service::account {

struct Answer {
  Answer() = default;
  Answer(int status, nlohmann::json body) : status(status), body(std::move(body)) {}

  int status = 200;
  nlohmann::json body = nlohmann::json::object();
  // Seconds for a Retry-After header (a request turned away while busy).
  std::optional<int> retry_after;
};
Answer error_answer(int status, std::string detail);

// Limits of the service, one place.
struct Limits {
  static constexpr int64_t kCodeLifetimeMs = 10 * 60 * 1000;
  static constexpr int kCodeTries = 5;
  static constexpr int kCodesPerHour = 5;
  static constexpr int64_t kHourMs = 60 * 60 * 1000;
  static constexpr int kFailuresToLock = 10;
  static constexpr int64_t kLockWindowMs = 15 * 60 * 1000;
  static constexpr size_t kMaxRecordBytes = 256 * 1024;
  static constexpr int64_t kQuotaBytes = 50LL * 1024 * 1024;
  static constexpr int64_t kPullPageSize = 500;
  // How far past the service's clock a field's stamp may lie.
  static constexpr int64_t kStampLeadMs = 24 * 60 * 60 * 1000;
};

// Where the account store lives: a database file (or ":memory:") and the
// file of the records' key (none: a random key for this run only).
struct Storage {
  std::string db_path = ":memory:";
  std::optional<std::filesystem::path> key_file;
};

class Accounts {
 public:
  // Opens or creates the database and its key; records still stored in the
  // clear (written before records were sealed) are sealed on the spot.
  // Throws std::runtime_error when the database cannot be opened or written,
  // or the key is missing, unreadable or not the records' key.
  Accounts(const Storage& storage, bool keep_mail, HashingLimits hashing = HashingLimits::for_this_machine());
  ~Accounts();

  Answer send_code(const nlohmann::json& body);
  Answer register_account(const nlohmann::json& body);
  Answer login(const nlohmann::json& body);
  Answer reset(const nlohmann::json& body);
  // The rest take the "Authorization" header's value.
  Answer logout(const std::string& authorization);
  Answer me(const std::string& authorization);
  Answer push(const std::string& authorization, const nlohmann::json& body);
  // `since` as the query gave it (empty when absent).
  Answer pull(const std::string& authorization, const std::string& since);
  // The answer that turns the token away (401 unauthorized, 403 disabled),
  // or nothing when it signs in: asked before a large body is read.
  std::optional<Answer> refuse_token(const std::string& authorization);

  // The e-mail that a request is about: its body's address, or the owner of
  // its token. Test hooks limit faults to one address with it.
  std::optional<std::string> email_of_request(const std::string& authorization, const nlohmann::json& body);

  // Test hooks.
  Clock& clock() { return clock_; }
  nlohmann::json mail_to(const std::string& email) const;
  // Devices, counter and records with seq and fields; nothing when unknown.
  std::optional<nlohmann::json> inspect(const std::string& email);
  // {"email", "disabled"?: bool, "pullPageSize"?: integer ≥ 1 or null}.
  Answer configure(const nlohmann::json& body);

 private:
  struct AccountRow;
  enum class CodeUse { check, spend };
  static AccountRow account_row(const sql::Statement& q);
  std::optional<AccountRow> account_by_email(const std::string& email);
  std::optional<AccountRow> account_by_token(const std::string& authorization);
  // The code check of register, login and reset: one try less when wrong;
  // when right, used up (spend) or left for the request's last step (check).
  bool take_code(const std::string& email, const std::string& purpose, const std::string& code, CodeUse use);
  // Argon2id of a new password in a hashing slot; nothing when busy.
  std::optional<std::string> hash_in_turn(const std::string& password);
  // A hash that no password of any account matches, verified in place of a
  // missing account's so that both take the same work.
  const std::string& stand_in_hash();
  Answer busy() const;
  // Records in the clear sealed in place; throws when the key does not fit.
  void seal_records_at_rest(const std::optional<std::filesystem::path>& key_file);
  std::string seal_fields(int64_t account_id, const std::string& kind, const std::string& id,
                          const nlohmann::json& fields) const;
  // The fields of a stored record; nothing when its sealed value does not
  // open (damaged, or sealed under another key), which is logged once a row.
  std::optional<nlohmann::json> open_fields(int64_t account_id, const std::string& kind, const std::string& id,
                                            const std::string& sealed);
  // open_fields of a record numbered `seq` that a device is to be sent or
  // that a push changes; when it does not open (the first time this run),
  // every checkpoint of the account past it is brought back below it.
  std::optional<nlohmann::json> open_record(int64_t account_id, const std::string& kind, const std::string& id,
                                            const std::string& sealed, int64_t seq);
  // The highest cursor a pull has answered the token's device key (0: none).
  int64_t checkpoint_of(const AccountRow& account);
  // Mails a fresh code, or nothing with "too_many_codes".
  std::optional<std::string> mail_code(const std::string& email, const std::string& purpose);
  bool under_hourly_code_limit(const std::string& email);
  nlohmann::json account_json(const AccountRow& account);
  nlohmann::json signed_in(const AccountRow& account, const nlohmann::json& body);

  Clock clock_;
  Outbox outbox_;
  HashingQueue hashing_;
  std::once_flag stand_in_once_;
  std::string stand_in_hash_;
  // One connection; requests take turns (Argon2id runs outside the lock).
  std::mutex mutex_;
  std::unique_ptr<sql::Database> db_;
  std::optional<RecordCipher> cipher_;
  // Rows already logged as not opening (account, kind, id); under mutex_.
  std::set<std::tuple<int64_t, std::string, std::string>> damaged_rows_;
};

}  // namespace tidewell::service::account
