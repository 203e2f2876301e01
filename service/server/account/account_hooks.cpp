/*
 * Answers the test hooks from the shared store: which address a request concerns, the mail kept
 * for an address, an account's whole state, and switches on an account. Each read or write of the
 * database happens while store_.turn is held, and configure also puts its updates in one
 * transaction. Addresses go through normalized_email first; text it rejects gets nothing, or a 400
 * from configure.
 */
#include "service/server/account/account_hooks.hpp"

#include "service/server/account/account_table.hpp"
#include "service/server/account/rules.hpp"

namespace tidewell::service::account {

std::optional<std::string> AccountHooks::email_of_request(const std::string& authorization,
                                                          const nlohmann::json& body) {
  // The body's address wins over the token, and it is read before the lock because only the token
  // lookup touches the store.
  if (auto email = normalized_email(text_field(body, "email"))) return email;
  std::lock_guard lock(store_.turn);
  if (auto account = tokens_.account_of(authorization)) return account->email;
  return std::nullopt;
}

nlohmann::json AccountHooks::mail_to(const std::string& email) const {
  nlohmann::json list = nlohmann::json::array();
  // The outbox guards its kept mail with its own mutex, so no store lock is taken here.
  for (const Mail& mail : outbox_.to(email)) list.push_back(mail.to_json());
  return list;
}

std::optional<nlohmann::json> AccountHooks::inspect(const std::string& email_text) {
  const auto email = normalized_email(email_text);
  if (!email) return std::nullopt;
  std::lock_guard lock(store_.turn);
  // The account, its devices and its token count are all read under one hold of turn, so they
  // agree with each other.
  const auto account = account_by_email(store_.db, *email);
  if (!account) return std::nullopt;
  nlohmann::json devices = nlohmann::json::array();
  sql::Statement d(store_.db,
                   "SELECT device_key, device_name, platform FROM devices WHERE account_id = ?1 ORDER BY added_at");
  d.bind(1, account->id);
  while (d.step())
    devices.push_back({{"device_key", d.column_text(0)}, {"device_name", d.column_text(1)}, {"platform", d.column_text(2)}});
  sql::Statement t(store_.db, "SELECT COUNT(*) FROM tokens WHERE account_id = ?1");
  t.bind(1, account->id);
  // COUNT(*) always yields one row, so the step's result is not checked.
  t.step();
  return nlohmann::json{{"email", account->email},
                        {"disabled", account->disabled},
                        {"counter", account->counter},
                        {"storedBytes", account->stored_bytes},
                        {"pullPageSize", account->pull_page_size ? nlohmann::json(*account->pull_page_size)
                                                                 : nlohmann::json(nullptr)},
                        {"tokens", t.column_int(0)},
                        {"devices", std::move(devices)},
                        {"records", sync_.stored(account->id)}};
}

Answer AccountHooks::configure(const nlohmann::json& body) {
  const auto email = normalized_email(text_field(body, "email"));
  if (!email) return error_answer(400, "invalid_email");
  std::lock_guard lock(store_.turn);
  // Both updates share this transaction, and tx.commit() is reached only when every field present
  // has passed its check.
  sql::Transaction tx(store_.db);
  const auto account = account_by_email(store_.db, *email);
  if (!account) return error_answer(404, "unknown_account");
  if (const auto disabled = body.find("disabled"); disabled != body.end()) {
    // Only a JSON boolean is taken; 0, 1 or "true" give invalid_request.
    if (!disabled->is_boolean()) return error_answer(400, "invalid_request");
    sql::Statement set(store_.db, "UPDATE accounts SET disabled = ?2 WHERE id = ?1");
    set.bind(1, account->id).bind(2, int64_t{disabled->get<bool>()}).run();
  }
  if (const auto page = body.find("pullPageSize"); page != body.end()) {
    sql::Statement set(store_.db, "UPDATE accounts SET pull_page_size = ?2 WHERE id = ?1");
    set.bind(1, account->id);
    // null sets the column to NULL; otherwise an integer of at least 1 is needed: 500 is stored,
    // while 0 or 2.5 give invalid_request.
    if (page->is_null()) set.bind_null(2);
    else if (page->is_number_integer() && page->get<int64_t>() >= 1) set.bind(2, page->get<int64_t>());
    else return error_answer(400, "invalid_request");
    set.run();
  }
  tx.commit();
  return {};
}

}  // namespace tidewell::service::account
