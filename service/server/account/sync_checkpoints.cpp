#include "service/server/account/sync_checkpoints.hpp"

namespace tidewell::service::account {

void SyncCheckpoints::create_table(sql::Database& db) {
  const bool had_checkpoints =
      !db.query_text("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'sync_checkpoints'").empty();
  db.exec(R"sql(
-- per device key, the highest cursor a pull has answered it (see SyncRecords::pull)
CREATE TABLE IF NOT EXISTS sync_checkpoints(
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  device_key TEXT NOT NULL,
  cursor INTEGER NOT NULL,
  PRIMARY KEY(account_id, device_key));
-- the stored records found lost, each at the seq its devices were told of
CREATE TABLE IF NOT EXISTS announced_losses(
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  kind TEXT NOT NULL,
  id TEXT NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY(account_id, kind, id));
)sql");
  // A file written before checkpoints were kept: every signed-in device is
  // taken to be at most at its account's counter, so none is told to resync
  // for a loss this file cannot know of, and a later restore of it still
  // tells the devices that went further.
  if (!had_checkpoints)
    db.exec(R"sql(
INSERT OR IGNORE INTO sync_checkpoints(account_id, device_key, cursor)
  SELECT DISTINCT t.account_id, t.device_key, a.counter FROM tokens t JOIN accounts a ON a.id = t.account_id;
)sql");
}

int64_t SyncCheckpoints::of(int64_t account_id, const std::string& device_key) {
  sql::Statement q(db_, "SELECT cursor FROM sync_checkpoints WHERE account_id = ?1 AND device_key = ?2");
  q.bind(1, account_id).bind(2, device_key);
  return q.step() ? q.column_int(0) : 0;
}

void SyncCheckpoints::raise(int64_t account_id, const std::string& device_key, int64_t cursor) {
  sql::Statement mark(db_,
                      "INSERT INTO sync_checkpoints(account_id, device_key, cursor) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(account_id, device_key) DO UPDATE SET cursor = max(cursor, excluded.cursor)");
  mark.bind(1, account_id).bind(2, device_key).bind(3, cursor).run();
}

void SyncCheckpoints::announce_loss(int64_t account_id, const std::string& kind, const std::string& id,
                                    int64_t seq) {
  sql::Statement told(db_, "SELECT seq FROM announced_losses WHERE account_id = ?1 AND kind = ?2 AND id = ?3");
  told.bind(1, account_id).bind(2, kind).bind(3, id);
  if (told.step() && told.column_int(0) == seq) return;
  // Lowered first: a stop in between announces it again, never not at all.
  lower_to_before(account_id, seq);
  sql::Statement remember(
      db_, "INSERT OR REPLACE INTO announced_losses(account_id, kind, id, seq) VALUES(?1, ?2, ?3, ?4)");
  remember.bind(1, account_id).bind(2, kind).bind(3, id).bind(4, seq).run();
}

void SyncCheckpoints::lower_to_before(int64_t account_id, int64_t seq) {
  sql::Statement lower(db_, "UPDATE sync_checkpoints SET cursor = ?2 WHERE account_id = ?1 AND cursor > ?2");
  lower.bind(1, account_id).bind(2, seq - 1).run();
}

}  // namespace tidewell::service::account
