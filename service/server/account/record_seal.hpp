// Sync records sealed at rest with the service's key (RecordCipher), each
// bound to its account, kind and id. Opening a sealed value that does not
// open is logged once a row per run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "service/server/account/record_cipher.hpp"
#include "service/server/account/sqlite.hpp"

namespace tidewell::service::account {

class RecordSeal {
 public:
  // Takes the key (from `key_file`; none: a random key for this run only)
  // and seals in place the records still stored in the clear (written before
  // records were sealed). Throws std::runtime_error when the key is missing,
  // unreadable or not the records' key.
  RecordSeal(sql::Database& db, const std::optional<std::filesystem::path>& key_file);

  // Under the store's turn.
  std::string seal(int64_t account_id, const std::string& kind, const std::string& id,
                   const nlohmann::json& fields) const;
  // The fields of a stored record; nothing when its sealed value does not
  // open (damaged, or sealed under another key), which is logged once a row.
  std::optional<nlohmann::json> open(int64_t account_id, const std::string& kind, const std::string& id,
                                     const std::string& sealed);

 private:
  std::optional<RecordCipher> cipher_;
  // Rows already logged as not opening (account, kind, id).
  std::set<std::tuple<int64_t, std::string, std::string>> damaged_rows_;
};

}  // namespace tidewell::service::account
