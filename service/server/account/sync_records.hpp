// The sync record store: each account's records (kind, id, fields stamped
// field by field), numbered by the account's counter, sealed at rest; pushes
// merge into it and pulls page through it by that number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "service/server/account/answer.hpp"
#include "service/server/account/record_seal.hpp"
#include "service/server/account/store.hpp"
#include "service/server/account/sync_checkpoints.hpp"
#include "service/server/account/tokens.hpp"

namespace tidewell::service::account {

class SyncRecords {
 public:
  // Seals the records still stored in the clear; throws as RecordSeal does.
  // The tables must exist already (create_table).
  SyncRecords(Store& store, Tokens& tokens, const std::optional<std::filesystem::path>& key_file)
      : store_(store), tokens_(tokens), seal_(store.db, key_file), checkpoints_(store.db) {}
  static void create_table(sql::Database& db);

  // POST /sync and GET /sync; `since` as the query gave it (empty when absent).
  Answer push(const std::string& authorization, const nlohmann::json& body);
  Answer pull(const std::string& authorization, const std::string& since);

  // Every record of an account that opens, with seq and fields, in seq
  // order (for the test hooks; no checkpoint moves). Under the store's turn.
  nlohmann::json stored(int64_t account_id);

 private:
  // RecordSeal::open of a record numbered `seq` that a device is to be sent
  // or that a push changes; when it does not open, its loss is announced
  // (SyncCheckpoints::announce_loss).
  std::optional<nlohmann::json> open_record(int64_t account_id, const std::string& kind, const std::string& id,
                                            const std::string& sealed, int64_t seq);

  Store& store_;
  Tokens& tokens_;
  RecordSeal seal_;
  SyncCheckpoints checkpoints_;
};

}  // namespace tidewell::service::account
