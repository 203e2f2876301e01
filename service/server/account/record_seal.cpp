/*
 * Keeps sync records' fields encrypted in the records table. The constructor gets the key, tests
 * it on one sealed row and seals every row still in clear text; seal and open then call
 * RecordCipher with the row's binding string. A BLOB value is sealed, a TEXT value is clear. Rows
 * that fail to open are logged once each per process.
 */
#include "service/server/account/record_seal.hpp"

#include <iostream>
#include <stdexcept>
#include <vector>

namespace tidewell::service::account {
namespace {

// What a sealed record is bound to: its account, kind and id.
std::string row_of(int64_t account_id, const std::string& kind, const std::string& id) {
  // Account 7, kind "note", id "a1" give "7\nnote\na1"; a change to any part makes open fail.
  return std::to_string(account_id) + "\n" + kind + "\n" + id;
}

}  // namespace

RecordSeal::RecordSeal(sql::Database& db, const std::optional<std::filesystem::path>& key_file) {
  struct Row {
    int64_t rowid = 0, account_id = 0;
    std::string kind, id, fields;
  };
  auto rows = [&db](const char* type, const char* limit) {
    sql::Statement q(db, std::string("SELECT rowid, account_id, kind, id, fields FROM records WHERE typeof(fields) = '") +
                             type + "'" + limit);
    std::vector<Row> found;
    while (q.step())
      found.push_back({q.column_int(0), q.column_int(1), q.column_text(2), q.column_text(3), q.column_bytes(4)});
    return found;
  };
  // One sealed row is enough to show that a key already exists and to test it.
  const std::vector<Row> sealed = rows("blob", " LIMIT 1");
  if (!key_file) {
    if (!sealed.empty()) throw std::runtime_error("the database holds sealed records, and no key file was given");
    cipher_.emplace(RecordCipher::random());
  } else {
    // A new key would leave the sealed records unreadable for good.
    if (!sealed.empty() && !std::filesystem::exists(*key_file))
      throw std::runtime_error("the database holds sealed records, but their key file " + key_file->string() +
                               " is missing");
    // A new key file may be created only while nothing is sealed.
    cipher_.emplace(RecordCipher::from_file(*key_file, sealed.empty()));
  }
  if (!sealed.empty()) {
    const Row& one = sealed.front();
    // Tested before any write, so a wrong key stops startup instead of sealing new rows under a
    // second key.
    if (!cipher_->open(one.fields, row_of(one.account_id, one.kind, one.id)))
      throw std::runtime_error("the key file " + key_file->string() + " does not open the database's records");
  }

  // Records of a file written before they were sealed: sealed in place, the
  // clear text overwritten (secure_delete) and the log folded into the file.
  const std::vector<Row> clear = rows("text", "");
  if (clear.empty()) return;
  // SQLite then zero-fills freed content, so the replaced clear text does not linger in the file.
  db.exec("PRAGMA secure_delete = ON");
  sql::Transaction tx(db);
  for (const Row& row : clear) {
    sql::Statement put(db, "UPDATE records SET fields = ?2 WHERE rowid = ?1");
    put.bind(1, row.rowid).bind_blob(2, cipher_->seal(row.fields, row_of(row.account_id, row.kind, row.id))).run();
  }
  tx.commit();
  // TRUNCATE copies the write-ahead log into the file and empties it, since the log still held the
  // clear pages.
  db.exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA secure_delete = OFF");
}

std::string RecordSeal::seal(int64_t account_id, const std::string& kind, const std::string& id,
                             const nlohmann::json& fields) const {
  return cipher_->seal(fields.dump(), row_of(account_id, kind, id));
}

std::optional<nlohmann::json> RecordSeal::open(int64_t account_id, const std::string& kind, const std::string& id,
                                               const std::string& sealed) {
  const auto plain = cipher_->open(sealed, row_of(account_id, kind, id));
  // A failed open gives null and bad JSON a discarded value (no exceptions); neither is an object,
  // so both, like any non-object JSON, return nothing.
  auto fields = plain ? nlohmann::json::parse(*plain, nullptr, false) : nlohmann::json();
  if (fields.is_object()) return fields;
  // emplace is true only for a row not yet logged.
  if (damaged_rows_.emplace(account_id, kind, id).second)
    std::cerr << "tidewell-service: the sync record " << kind << " " << id << " of account " << account_id
              << " does not open with the service's key (damaged, or sealed under another key); it is left out of "
                 "pull answers until a device pushes it again\n";
  return std::nullopt;
}

}  // namespace tidewell::service::account
