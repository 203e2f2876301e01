// The account service's side of the "/_test/" hooks: the mail kept, an
// account's whole state, switches on an account, and the clock. It exists
// only when the service runs with --test-hooks.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "service/server/account/answer.hpp"
#include "service/server/account/clock.hpp"
#include "service/server/account/outbox.hpp"
#include "service/server/account/store.hpp"
#include "service/server/account/sync_records.hpp"
#include "service/server/account/tokens.hpp"

namespace tidewell::service::account {

class AccountHooks {
 public:
  AccountHooks(Store& store, const Outbox& outbox, Tokens& tokens, SyncRecords& sync)
      : store_(store), outbox_(outbox), tokens_(tokens), sync_(sync) {}

  Clock& clock() { return store_.clock; }
  // The e-mail that a request is about: its body's address, or the owner of
  // its token. Faults are limited to one address with it.
  std::optional<std::string> email_of_request(const std::string& authorization, const nlohmann::json& body);
  nlohmann::json mail_to(const std::string& email) const;
  // Devices, counter and records with seq and fields; nothing when unknown.
  std::optional<nlohmann::json> inspect(const std::string& email);
  // {"email", "disabled"?: bool, "pullPageSize"?: integer ≥ 1 or null}.
  Answer configure(const nlohmann::json& body);

 private:
  Store& store_;
  const Outbox& outbox_;
  Tokens& tokens_;
  SyncRecords& sync_;
};

}  // namespace tidewell::service::account
