// Mailed codes: the six-digit codes that prove a mailbox for register, reset
// and sign-in on a new device, stored hashed, with an expiry, a few tries and
// an hourly limit per address.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "service/server/account/answer.hpp"
#include "service/server/account/outbox.hpp"
#include "service/server/account/store.hpp"

namespace tidewell::service::account {

class MailedCodes {
 public:
  // `keep_mail`: the outbox keeps what it sends, for the test hooks.
  MailedCodes(Store& store, bool keep_mail) : store_(store), outbox_(keep_mail) {}
  static void create_tables(sql::Database& db);

  // POST /code.
  Answer send(const nlohmann::json& body);

  // Under the store's turn, in the caller's transaction.
  // Mails a fresh code, or nothing with "too_many_codes".
  std::optional<std::string> mail(const std::string& email, const std::string& purpose);
  // The code check of register, login and reset: one try less when wrong;
  // when right, used up (spend) or left for the request's last step (check).
  enum class Use { check, spend };
  bool take(const std::string& email, const std::string& purpose, const std::string& code, Use use);

  const Outbox& outbox() const { return outbox_; }

 private:
  bool under_hourly_limit(const std::string& email);

  Store& store_;
  Outbox outbox_;
};

}  // namespace tidewell::service::account
