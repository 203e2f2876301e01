// Accounts and sync records of the stand-in, kept in one SQLite file (WAL),
// made of one part per concern, as the routes are: mailed codes, sign-in
// (sign-up, sign-in and its lock, reset), tokens and devices, the sync record
// store, and the test hooks. Each operation is one request of the account
// service: it reads the request body, runs in one transaction and yields the
// answer's status and JSON body.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "service/server/account/account_hooks.hpp"
#include "service/server/account/answer.hpp"
#include "service/server/account/hashing_queue.hpp"
#include "service/server/account/limits.hpp"
#include "service/server/account/mailed_codes.hpp"
#include "service/server/account/sign_in.hpp"
#include "service/server/account/store.hpp"
#include "service/server/account/sync_records.hpp"
#include "service/server/account/tokens.hpp"

namespace tidewell::service::account {

// Where the account store lives: a database file (or ":memory:") and the
// file of the records' key (none: a random key for this run only).
struct Storage {
  std::string db_path = ":memory:";
  std::optional<std::filesystem::path> key_file;
};

class Accounts {
 public:
  // Opens or creates the database and its key; records still stored in the
  // clear (written before records were sealed) are sealed on the spot. With
  // `test_hooks` the mail is kept and hooks() is there.
  // Throws std::runtime_error when the database cannot be opened or written,
  // or the key is missing, unreadable or not the records' key.
  Accounts(const Storage& storage, bool test_hooks, HashingLimits hashing = HashingLimits::for_this_machine());
  ~Accounts();
  Accounts(const Accounts&) = delete;
  Accounts& operator=(const Accounts&) = delete;

  MailedCodes& codes() { return codes_; }
  SignIn& sign_in() { return sign_in_; }
  Tokens& tokens() { return tokens_; }
  SyncRecords& sync() { return sync_; }
  // Null without the test hooks.
  AccountHooks* hooks() { return hooks_.get(); }

 private:
  // The store with every part's tables (the parts below only hold it).
  std::unique_ptr<Store> store_;
  MailedCodes codes_;
  Tokens tokens_;
  SignIn sign_in_;
  SyncRecords sync_;
  std::unique_ptr<AccountHooks> hooks_;
};

}  // namespace tidewell::service::account
