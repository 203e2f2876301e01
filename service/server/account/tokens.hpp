// Tokens and the devices they were issued to: a sign-in remembers its device
// and issues a token (stored hashed); the "Authorization: Account <token>"
// header finds the account again, until logout or a reset revokes it.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "service/server/account/account_table.hpp"
#include "service/server/account/answer.hpp"
#include "service/server/account/store.hpp"

namespace tidewell::service::account {

class Tokens {
 public:
  explicit Tokens(Store& store) : store_(store) {}
  static void create_tables(sql::Database& db);

  // The rest take the "Authorization" header's value.
  Answer logout(const std::string& authorization);
  Answer me(const std::string& authorization);
  // The answer that turns the token away (401 unauthorized, 403 disabled),
  // or nothing when it signs in: asked before a large body is read.
  std::optional<Answer> refuse(const std::string& authorization);

  // Under the store's turn, in the caller's transaction where it has one.
  // The account the token signs in to, with the token's device key.
  std::optional<AccountRow> account_of(const std::string& authorization);
  // Remembers the body's device, issues a token and answers {"token", "account"}.
  nlohmann::json issue(const AccountRow& account, const nlohmann::json& body);
  bool knows_device(int64_t account_id, const std::string& device_key);
  void revoke_all(int64_t account_id);

 private:
  Store& store_;
};

// 401 unauthorized: no token, or one that signs in to nothing.
Answer unauthorized();
// The answer that turns away a request signed in to `account`: 401 without
// one, 403 disabled for a disabled one; nothing when it may go on.
std::optional<Answer> refusal(const std::optional<AccountRow>& account);

}  // namespace tidewell::service::account
