#include "service/server/account/accounts.hpp"

#include "service/server/account/account_table.hpp"
#include "service/server/account/secrets.hpp"
#include "service/server/account/sync_checkpoints.hpp"

namespace tidewell::service::account {
namespace {

// Opens the store and brings every part's tables up to date in one
// transaction, so that the checkpoints' seed comes with their table.
std::unique_ptr<Store> open_store(const std::string& db_path) {
  init_secrets();
  auto store = std::make_unique<Store>(db_path);
  sql::Transaction tx(store->db);
  create_account_table(store->db);
  Tokens::create_tables(store->db);
  MailedCodes::create_tables(store->db);
  SignIn::create_tables(store->db);
  SyncRecords::create_table(store->db);
  SyncCheckpoints::create_table(store->db);  // seeded from the tokens
  tx.commit();
  return store;
}

}  // namespace

Accounts::Accounts(const Storage& storage, bool test_hooks, HashingLimits hashing)
    : store_(open_store(storage.db_path)),
      codes_(*store_, test_hooks),
      tokens_(*store_),
      sign_in_(*store_, codes_, tokens_, hashing),
      sync_(*store_, tokens_, storage.key_file) {
  if (test_hooks) hooks_ = std::make_unique<AccountHooks>(*store_, codes_.outbox(), tokens_, sync_);
}

Accounts::~Accounts() = default;

}  // namespace tidewell::service::account
