// Per account and device key, the highest cursor a pull has answered that
// key. A pull from above it comes from a device that holds records this
// service no longer has (it was restored from an older copy), so it is told
// to resync.
#pragma once

#include <cstdint>
#include <string>

#include "service/server/account/sqlite.hpp"

namespace tidewell::service::account {

class SyncCheckpoints {
 public:
  explicit SyncCheckpoints(sql::Database& db) : db_(db) {}
  // Creates the tables and, in a file written before checkpoints were kept,
  // seeds them; in the caller's transaction, with the tokens table there.
  static void create_table(sql::Database& db);

  // Under the store's turn.
  // The checkpoint of a device key (0: none).
  int64_t of(int64_t account_id, const std::string& device_key);
  // Moves a device key's checkpoint up to `cursor`, never down.
  void raise(int64_t account_id, const std::string& device_key, int64_t cursor);
  // A stored record numbered `seq` is lost (its value does not open): every
  // checkpoint of the account past it is brought back below it, so each
  // device that was sent it is told to resync and sends it back whole. Once
  // for each record and seq, remembered in the file: a record that no device
  // holds any more sets off no new round of resyncs at each restart.
  void announce_loss(int64_t account_id, const std::string& kind, const std::string& id, int64_t seq);

 private:
  // Brings every checkpoint of the account past `seq` back below it.
  void lower_to_before(int64_t account_id, int64_t seq);

  sql::Database& db_;
};

}  // namespace tidewell::service::account
