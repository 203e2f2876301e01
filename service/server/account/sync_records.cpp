#include "service/server/account/sync_records.hpp"

#include <charconv>
#include <map>
#include <utility>

#include "service/server/account/limits.hpp"
#include "service/server/account/sync_merge.hpp"

namespace tidewell::service::account {
namespace {

// A record as it is stored and sent: fields, seq and whether it is deleted.
struct StoredRecord {
  nlohmann::json fields = nlohmann::json::object();
  int64_t seq = 0;
  size_t size = 0;
  bool exists = false;
};

nlohmann::json item_json(const std::string& kind, const std::string& id, const StoredRecord& record) {
  return {{"kind", kind}, {"id", id}, {"fields", record.fields}, {"seq", record.seq},
          {"deleted", is_deleted(record.fields)}};
}

std::optional<int64_t> parse_since(const std::string& text) {
  if (text.empty()) return 0;
  int64_t value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

void SyncRecords::create_table(sql::Database& db) {
  db.exec(R"sql(
CREATE TABLE IF NOT EXISTS records(
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  kind TEXT NOT NULL,
  id TEXT NOT NULL,
  -- sealed (RecordCipher) JSON of the fields; plain JSON text in files
  -- written before records were sealed, until the next start seals them
  fields BLOB NOT NULL,
  seq INTEGER NOT NULL,
  deleted INTEGER NOT NULL,
  size INTEGER NOT NULL,
  PRIMARY KEY(account_id, kind, id));
CREATE INDEX IF NOT EXISTS records_by_seq ON records(account_id, seq);
)sql");
}

std::optional<nlohmann::json> SyncRecords::open_record(int64_t account_id, const std::string& kind,
                                                       const std::string& id, const std::string& sealed, int64_t seq) {
  auto fields = seal_.open(account_id, kind, id, sealed);
  // Lost as if restored from a copy without it: every device that was
  // answered past it is told to resync, which sends it back whole.
  if (!fields) checkpoints_.announce_loss(account_id, kind, id, seq);
  return fields;
}

// POST /sync {"items": [...]}: merges each item field by field and answers
// each one's whole record as it now stands. Nothing is stored unless every
// item is valid and fits.
Answer SyncRecords::push(const std::string& authorization, const nlohmann::json& body) {
  std::lock_guard lock(store_.turn);
  const auto account = tokens_.account_of(authorization);
  if (auto refused = refusal(account)) return *refused;
  const auto items = parse_push(body, store_.clock.now_ms() + Limits::kStampLeadMs);
  if (!items) return error_answer(400, "invalid_request");

  sql::Transaction tx(store_.db);
  using Key = std::pair<std::string, std::string>;
  std::map<Key, StoredRecord> records;  // the push's working copy
  std::map<Key, bool> changed;
  int64_t counter = account->counter;
  int64_t stored_bytes = account->stored_bytes;
  nlohmann::json answered = nlohmann::json::array();
  for (const PushItem& item : *items) {
    const Key key{item.kind, item.id};
    auto found = records.find(key);
    if (found == records.end()) {
      StoredRecord stored;
      sql::Statement q(store_.db,
                       "SELECT fields, seq, size FROM records WHERE account_id = ?1 AND kind = ?2 AND id = ?3");
      q.bind(1, account->id).bind(2, item.kind).bind(3, item.id);
      if (q.step()) {
        // A stored value that does not open is replaced by what this push sends.
        const int64_t seq = q.column_int(1);
        stored = {open_record(account->id, item.kind, item.id, q.column_bytes(0), seq).value_or(nlohmann::json::object()),
                  seq, static_cast<size_t>(q.column_int(2)), true};
      }
      found = records.emplace(key, std::move(stored)).first;
    }
    StoredRecord& record = found->second;
    nlohmann::json merged = merge_fields(record.fields, item.fields);
    if (!record.exists || merged != record.fields) {
      const size_t size = merged.dump().size();
      if (size > Limits::kMaxRecordBytes) return error_answer(413, "item_too_large");
      stored_bytes += static_cast<int64_t>(size) - static_cast<int64_t>(record.size);
      record = {std::move(merged), ++counter, size, true};
      changed[key] = true;
    }
    answered.push_back(item_json(item.kind, item.id, record));
  }
  if (stored_bytes > Limits::kQuotaBytes && stored_bytes > account->stored_bytes)
    return error_answer(413, "quota_exceeded");

  for (const auto& [key, is_changed] : changed) {
    const StoredRecord& record = records[key];
    sql::Statement put(store_.db,
                       "INSERT OR REPLACE INTO records(account_id, kind, id, fields, seq, deleted, size) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    put.bind(1, account->id).bind(2, key.first).bind(3, key.second);
    put.bind_blob(4, seal_.seal(account->id, key.first, key.second, record.fields));
    put.bind(5, record.seq).bind(6, int64_t{is_deleted(record.fields)}).bind(7, static_cast<int64_t>(record.size));
    put.run();
  }
  sql::Statement totals(store_.db, "UPDATE accounts SET counter = ?2, stored_bytes = ?3 WHERE id = ?1");
  totals.bind(1, account->id).bind(2, counter).bind(3, stored_bytes).run();
  tx.commit();
  return {200, {{"items", std::move(answered)}}};
}

// GET /sync?since=N: the records changed after N in seq order, a page at a
// time. "cursor" is the last item's seq while more wait, else the account's
// counter; "more" never comes with an empty page. A record whose stored value
// does not open is left out (the devices keep their copies; see open_record).
//
// "resync" is true when N lies above the device key's checkpoint, the highest
// cursor a pull has answered that key: the device then holds records this
// service no longer has (it was restored from an older copy), whichever device
// has synced since. Such an answer moves no checkpoint, so the device is told
// again until it pulls from within what it was answered.
Answer SyncRecords::pull(const std::string& authorization, const std::string& since_text) {
  std::lock_guard lock(store_.turn);
  const auto account = tokens_.account_of(authorization);
  if (auto refused = refusal(account)) return *refused;
  const auto since = parse_since(since_text);
  if (!since) return error_answer(400, "invalid_request");
  const int64_t checkpoint = checkpoints_.of(account->id, account->device_key);
  const bool resync = *since > checkpoint;
  const int64_t page = account->pull_page_size.value_or(Limits::kPullPageSize);
  nlohmann::json items = nlohmann::json::array();
  bool more = false;
  int64_t last_seq = 0;
  {
    // A row at a time: a record left out makes room for the next one.
    sql::Statement q(store_.db,
                     "SELECT kind, id, fields, seq FROM records WHERE account_id = ?1 AND seq > ?2 ORDER BY seq");
    q.bind(1, account->id).bind(2, *since);
    while (q.step()) {
      if (static_cast<int64_t>(items.size()) == page) {
        more = true;
        break;
      }
      const std::string kind = q.column_text(0);
      const std::string id = q.column_text(1);
      const int64_t seq = q.column_int(3);
      auto fields = open_record(account->id, kind, id, q.column_bytes(2), seq);
      if (!fields) continue;
      last_seq = seq;
      items.push_back(item_json(kind, id, {std::move(*fields), seq, 0, true}));
    }
  }
  const int64_t cursor = more ? last_seq : account->counter;
  if (!resync && cursor > checkpoint) checkpoints_.raise(account->id, account->device_key, cursor);
  return {200, {{"items", std::move(items)}, {"cursor", cursor}, {"more", more}, {"resync", resync}}};
}

nlohmann::json SyncRecords::stored(int64_t account_id) {
  nlohmann::json records = nlohmann::json::array();
  sql::Statement r(store_.db, "SELECT kind, id, fields, seq FROM records WHERE account_id = ?1 ORDER BY seq");
  r.bind(1, account_id);
  while (r.step()) {
    const std::string kind = r.column_text(0);
    const std::string id = r.column_text(1);
    auto fields = seal_.open(account_id, kind, id, r.column_bytes(2));
    if (fields) records.push_back(item_json(kind, id, {std::move(*fields), r.column_int(3), 0, true}));
  }
  return records;
}

}  // namespace tidewell::service::account
