// Everything that takes a password: sign-up, sign-in and its lock (failures
// counted per address), and reset. Argon2id runs in a hashing slot, outside
// the store's turn, so the slow part never holds up other requests.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "service/server/account/answer.hpp"
#include "service/server/account/hashing_queue.hpp"
#include "service/server/account/mailed_codes.hpp"
#include "service/server/account/store.hpp"
#include "service/server/account/tokens.hpp"

namespace tidewell::service::account {

class SignIn {
 public:
  SignIn(Store& store, MailedCodes& codes, Tokens& tokens, HashingLimits hashing)
      : store_(store), codes_(codes), tokens_(tokens), hashing_(hashing) {}
  static void create_tables(sql::Database& db);

  // POST /register, /login and /reset.
  Answer register_account(const nlohmann::json& body);
  Answer login(const nlohmann::json& body);
  Answer reset(const nlohmann::json& body);

 private:
  // Argon2id of a new password in a hashing slot; nothing when busy.
  std::optional<std::string> hash_in_turn(const std::string& password);
  // A hash that no password of any account matches, verified in place of a
  // missing account's so that both take the same work.
  const std::string& stand_in_hash();
  Answer busy() const;

  Store& store_;
  MailedCodes& codes_;
  Tokens& tokens_;
  HashingQueue hashing_;
  std::once_flag stand_in_once_;
  std::string stand_in_hash_;
};

}  // namespace tidewell::service::account
