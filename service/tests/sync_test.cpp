// Sync on the service: the per-field merge, pushes and paged pulls.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "service/server/account/sqlite.hpp"
#include "service/server/account/sync_merge.hpp"
#include "service/tests/account_client.hpp"

namespace tidewell::service {
namespace {
using nlohmann::json;
using testing::AccountClient;
using testing::entry;
using testing::Reply;
using testing::RunningService;
using testing::TempDir;

// merge_fields compares field by field. The later stamp wins, a tie keeps the stored entry, and
// fields missing from the stored record are added. A stored or incoming `_deleted: true` leaves
// only that entry.
TEST(SyncMerge, LaterStampWinsPerFieldAndDeletedContentNeverLivesOn) {
  const json stored = {{"title", entry("Tea", 10)}, {"notes", entry("green", 10)}};
  // The tombstone at stamp 50. Only a `_deleted: false` entry stamped after 50 revives it, and
  // then only the fields sent come back.
  const json tombstone = {{"_deleted", entry(true, 50)}};
  struct Case {
    const char* what;
    json stored, incoming, merged;
  };
  // In the deletion case, title at stamp 60 is later than the deletion at 50, yet it is still
  // dropped.
  for (const Case& c : std::vector<Case>{
           {"newer wins, older loses, per field", stored,
            {{"title", entry("Coffee", 11)}, {"notes", entry("black", 9)}},
            {{"title", entry("Coffee", 11)}, {"notes", entry("green", 10)}}},
           {"a tie keeps the stored entry", stored, {{"title", entry("Coffee", 10)}}, stored},
           {"a new field is taken", stored, {{"url", entry(nullptr, 1)}},
            {{"title", entry("Tea", 10)}, {"notes", entry("green", 10)}, {"url", entry(nullptr, 1)}}},
           {"a deletion keeps only its entry", stored, {{"_deleted", entry(true, 50)}, {"title", entry("X", 60)}},
            tombstone},
           {"an edit onto a tombstone is dropped", tombstone, {{"title", entry("Again", 99)}}, tombstone},
           {"an older revival is dropped too", tombstone, {{"_deleted", entry(false, 40)}, {"title", entry("A", 99)}},
            tombstone},
           {"a later revival brings the fields sent", tombstone,
            {{"_deleted", entry(false, 51)}, {"title", entry("Back", 51)}},
            {{"_deleted", entry(false, 51)}, {"title", entry("Back", 51)}}},
           {"a new record", json::object(), {{"title", entry("New", 1)}}, {{"title", entry("New", 1)}}},
       }) {
    EXPECT_EQ(account::merge_fields(c.stored, c.incoming), c.merged) << c.what;
  }
}

// parse_push takes the whole push and the latest stamp allowed. It answers false when any item
// breaks the shape.
TEST(SyncMerge, APushBreakingTheContractIsRefusedWhole) {
  const json good = {{"kind", "event"}, {"id", "E1"}, {"fields", {{"title", entry("Tea", 1)}}}};
  // Puts the altered item after an unaltered good one. A refusal then shows that one bad item
  // fails the whole push.
  auto with = [&](const char* key, json value) {
    json item = good;
    item[key] = std::move(value);
    return json{{"items", {good, item}}};
  };
  auto with_field = [&](json entry_value) {
    json item = good;
    item["fields"]["title"] = std::move(entry_value);
    return json{{"items", json::array({item})}};
  };
  // 9007199254740991 is 2^53 − 1, the largest integer a double holds exactly. The 2^53 case below
  // is refused.
  constexpr int64_t kAnyStamp = 9007199254740991LL;
  EXPECT_TRUE(account::parse_push({{"items", json::array({good})}}, kAnyStamp));
  EXPECT_TRUE(account::parse_push(with("id", std::string(200, 'x')), kAnyStamp));
  // "日" is three bytes in UTF-8, so this id is 202 bytes but 200 characters, and it passes.
  // Compare the 201-character case below.
  EXPECT_TRUE(account::parse_push(with("id", "日" + std::string(199, 'x')), kAnyStamp));  // characters, not bytes
  EXPECT_TRUE(account::parse_push(with_field({{"v", 1.5}, {"t", 9007199254740991LL}}), kAnyStamp));
  // A stamp equal to the latest allowed passes, and one above it is refused.
  EXPECT_TRUE(account::parse_push(with_field({{"v", 1}, {"t", 1000}}), 1000));
  EXPECT_FALSE(account::parse_push(with_field({{"v", 1}, {"t", 1001}}), 1000));  // past the latest stamp
  // Refused: items missing or not an array, a kind other than event, an id that is empty, too long
  // or not a string, fields that are not an object, and a value that is an array or object. Also
  // refused are t missing, fractional, a string or above 2^53 − 1, an extra key, and an entry that
  // is not an object.
  for (const json& bad : {json::array(), json{{"items", good}}, with("kind", "note"), with("id", ""),
                          with("id", std::string(201, 'x')), with("id", 7), with("fields", json::array()),
                          with_field({{"v", json::array()}, {"t", 1}}), with_field({{"v", {{"a", 1}}}, {"t", 1}}),
                          with_field({{"v", 1}}), with_field({{"v", 1}, {"t", 1.5}}),
                          with_field({{"v", 1}, {"t", 9007199254740992LL}}), with_field({{"v", 1}, {"t", "1"}}),
                          with_field({{"v", 1}, {"t", 1}, {"x", 0}}), with_field("Tea")}) {
    EXPECT_FALSE(account::parse_push(bad, kAnyStamp)) << bad;
  }
}

// Each test gets a fresh directory, a service with test hooks, and one registered account whose
// token is the default for requests.
class SyncTest : public ::testing::Test {
 protected:
  SyncTest() {
    options.data_dir = dir.path();
    options.db_file = dir.path() / "accounts.sqlite";
    options.test_hooks = true;
    service = std::make_unique<RunningService>(options);
    api = std::make_unique<AccountClient>(*service);
    token = api->register_account("sync@example.com");
  }
  // An empty as means the fixture's own token.
  json pull(int64_t since, const std::string& as = "") {
    return api->get("/api/v1/account/sync?since=" + std::to_string(since), as.empty() ? token : as).body;
  }
  // Reads the stored records through the test-hook endpoint, bypassing sync. That lets tests see
  // what a refused push left behind.
  json records() { return api->get("/_test/account?email=sync@example.com").body["records"]; }
  // Stops the service, does what an operator would to its files meanwhile, and starts it again.
  void restart(const std::function<void(const std::filesystem::path& db)>& while_stopped) {
    api.reset();
    service.reset();
    while_stopped(*options.db_file);
    service = std::make_unique<RunningService>(options);
    api = std::make_unique<AccountClient>(*service);
  }
  // The database file with its logs, as a backup copies it and a restore puts it back.
  static void copy_database(const std::filesystem::path& from, const std::filesystem::path& to) {
    // A database in write-ahead mode keeps recent changes in the -wal side file, so a copy without
    // it could be missing them. The target's old side files are removed first, so none from a
    // newer state sits next to an older main file.
    for (const char* side : {"", "-wal", "-shm"}) {
      const std::filesystem::path source = from.string() + side, target = to.string() + side;
      std::filesystem::remove(target);
      if (std::filesystem::exists(source)) std::filesystem::copy_file(source, target);
    }
  }

  TempDir dir;
  ServiceOptions options;
  std::unique_ptr<RunningService> service;
  std::unique_ptr<AccountClient> api;
  std::string token;
};

json item(const char* kind, const std::string& id, json fields) {
  return {{"kind", kind}, {"id", id}, {"fields", std::move(fields)}};
}

// Each stored change takes the account's next seq. A push that changes nothing answers the stored
// record with its seq unchanged.
TEST_F(SyncTest, APushAnswersEachMergedRecordAndOnlyAChangeTakesANewSeq) {
  json answer = api->sync_push(token, {item("event", "E1", {{"title", entry("Tea", 10)}, {"notes", entry("a", 10)}}),
                                       item("reminder", "E1", {{"title", entry("Mum", 10)}})});
  ASSERT_EQ(answer["items"].size(), 2u);
  EXPECT_EQ(answer["items"][0], (json{{"kind", "event"}, {"id", "E1"}, {"seq", 1}, {"deleted", false},
                                       {"fields", {{"title", entry("Tea", 10)}, {"notes", entry("a", 10)}}}}));
  EXPECT_EQ(answer["items"][1]["seq"], 2);  // the same id under another kind is another record

  // An equal re-send and an older value take no seq; the answer is the stored record.
  answer = api->sync_push(token, {item("event", "E1", {{"title", entry("Tea", 10)}, {"notes", entry("b", 9)}})});
  EXPECT_EQ(answer["items"][0]["seq"], 1);
  EXPECT_EQ(answer["items"][0]["fields"]["notes"], entry("a", 10));

  // A deletion: a tombstone of the entry alone; fields sent onto it later are dropped.
  answer = api->sync_push(token, {item("event", "E1", {{"_deleted", entry(true, 20)}})});
  EXPECT_EQ(answer["items"][0], (json{{"kind", "event"}, {"id", "E1"}, {"seq", 3}, {"deleted", true},
                                       {"fields", {{"_deleted", entry(true, 20)}}}}));
  // An edit onto the tombstone at stamp 20 changes nothing, even at stamp 30. seq stays 3.
  answer = api->sync_push(token, {item("event", "E1", {{"title", entry("Zombie", 30)}})});
  EXPECT_EQ(answer["items"][0]["seq"], 3);
  EXPECT_FALSE(answer["items"][0]["fields"].contains("title"));

  // The revival at 31 is later than the deletion at 20, so it is a change and takes seq 4.
  answer = api->sync_push(token, {item("event", "E1", {{"_deleted", entry(false, 31)}, {"title", entry("Back", 31)}})});
  EXPECT_EQ(answer["items"][0]["seq"], 4);
  EXPECT_EQ(answer["items"][0]["deleted"], false);
  EXPECT_EQ(answer["items"][0]["fields"], (json{{"_deleted", entry(false, 31)}, {"title", entry("Back", 31)}}));

  // Ids are compared exactly.
  answer = api->sync_push(token, {item("event", "e1", {{"title", entry("lower", 1)}})});
  EXPECT_EQ(answer["items"][0]["seq"], 5);
  EXPECT_EQ(records().size(), 3u);
}

// Each case mixes or sends items that break the rules. The check below shows that the stored
// records are unchanged after every refusal.
TEST_F(SyncTest, RefusedPushesStoreNothing) {
  api->sync_push(token, {item("event", "KEEP", {{"title", entry("Tea", 10)}})});
  const json before = records();
  const json good = item("event", "NEW", {{"title", entry("New", 10)}});
  const json bad_kind = item("note", "X", {{"title", entry("x", 1)}});
  // Exactly 256 KiB in one field is refused with its own 413 detail, not as a malformed push.
  const json too_large = item("event", "BIG", {{"notes", entry(std::string(256 * 1024, 'x'), 1)}});
  const int64_t now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch()).count();
  constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
  // A stamp this far ahead would keep the field from ever changing again.
  const json year_ahead = item("event", "KEEP", {{"title", entry("Frozen", now_ms + 365 * kDayMs)}});
  // Even 2^53 − 1, which parse_push accepts as a number, is refused here because it lies far in
  // the future.
  const json max_stamp = item("event", "KEEP", {{"title", entry("Frozen", 9007199254740991LL)}});
  struct Case {
    json body;
    int status;
    std::string detail;
  };
  for (const Case& c : std::vector<Case>{
           {{{"items", {good, bad_kind}}}, 400, "invalid_request"},
           {json::object(), 400, "invalid_request"},
           {{{"items", {good, too_large}}}, 413, "item_too_large"},
           {{{"items", {good, year_ahead}}}, 400, "invalid_request"},
           {{{"items", {max_stamp}}}, 400, "invalid_request"},
       }) {
    const Reply reply = api->post("/api/v1/account/sync", c.body, token);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.detail(), c.detail);
    EXPECT_EQ(records(), before);
  }
  // The cursor is still 1, the seq of the KEEP push. No refused push took a seq.
  EXPECT_EQ(pull(0)["cursor"], 1);
  // A device clock somewhat ahead is no fault.
  const json hour_ahead = item("event", "KEEP", {{"title", entry("Later", now_ms + kDayMs / 24)}});
  // kDayMs / 24 is 3,600,000 ms, one hour ahead of this clock, and it is accepted.
  EXPECT_EQ(api->post("/api/v1/account/sync", {{"items", {hour_ahead}}}, token).status, 200);
}

TEST_F(SyncTest, TheQuotaIsCheckedBeforeAnyChange) {
  // 200 records of 255 KiB fill 50 MB; the push that would pass it stores nothing.
  const std::string big(255 * 1024, 'x');
  // 8 batches of 25 make 200 records of 261,120 bytes of notes, 52,224,000 bytes in all. Each
  // request carries 25 × 261,120 bytes of notes.
  for (int batch = 0; batch < 8; ++batch) {  // requests stay under the body limit
    json items = json::array();
    for (int i = 0; i < 25; ++i)
      items.push_back(item("event", "R" + std::to_string(batch * 25 + i), {{"notes", entry(big, 1)}}));
    ASSERT_EQ(api->post("/api/v1/account/sync", {{"items", items}}, token).status, 200);
  }
  // The small item A comes first. That it is not stored either shows the quota is checked for the
  // whole push before anything is written.
  const Reply over = api->post("/api/v1/account/sync",
                               {{"items", {item("event", "A", {{"t", entry(1, 1)}}),
                                           item("event", "Z", {{"notes", entry(big, 1)}})}}},
                               token);
  EXPECT_EQ(over.status, 413);
  EXPECT_EQ(over.detail(), "quota_exceeded");
  EXPECT_EQ(records().size(), 200u);
  // Making room is always allowed.
  EXPECT_EQ(api->post("/api/v1/account/sync", {{"items", json::array({item("event", "R0", {{"_deleted", entry(true, 2)}})})}}, token)
                .status,
            200);
}

// The test hook sets the page size to 2. The five pushes take seq 1 to 5.
TEST_F(SyncTest, PagesFollowSeqAndMissNothingChangedBetweenThem) {
  api->post("/_test/account", {{"email", "sync@example.com"}, {"pullPageSize", 2}});
  for (const char* id : {"A", "B", "C", "D", "E"}) api->sync_push(token, {item("event", id, {{"title", entry(id, 1)}})});

  json page = pull(0);
  EXPECT_EQ(page["items"].size(), 2u);
  EXPECT_EQ(page["more"], true);
  EXPECT_EQ(page["cursor"], 2);
  // A, already pulled, changes; it must come again, after E.
  api->sync_push(token, {item("event", "A", {{"title", entry("A2", 2)}})});
  // Pulls from cursor 2: C and D (seq 3, 4), then E and A, which moved to seq 6 with its change. A
  // is seen once, after E, and the last cursor is 6.
  std::vector<std::string> seen;
  int64_t cursor = page["cursor"];
  for (int guard = 0; guard < 10; ++guard) {
    page = pull(cursor);
    EXPECT_EQ(page["resync"], false);
    for (const json& it : page["items"]) seen.push_back(it["id"]);
    cursor = page["cursor"];
    if (!page["more"].get<bool>()) break;
    EXPECT_FALSE(page["items"].empty());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"C", "D", "E", "A"}));
  EXPECT_EQ(cursor, 6);
  page = pull(6);
  EXPECT_EQ(page, (json{{"items", json::array()}, {"cursor", 6}, {"more", false}, {"resync", false}}));
  // The page that ends exactly at the last record says no more.
  page = pull(4);
  // From 4 the page holds E (5) and A (6). It ends at the highest seq, so more is false and no
  // empty page follows.
  EXPECT_EQ(page["items"].size(), 2u);
  EXPECT_EQ(page["more"], false);

  // Refused: a negative number, a non-number, a fraction, and a number beyond the 64-bit range.
  for (const char* since : {"-1", "x", "1.5", "99999999999999999999"})
    EXPECT_EQ(api->get(std::string("/api/v1/account/sync?since=") + since, token).detail(), "invalid_request") << since;
}

// Each device key is answered up to some cursor. A pull with since above that says resync, yet
// still answers the items after since.
TEST_F(SyncTest, APullFromAboveWhatItsDeviceWasAnsweredSaysResyncWhicheverDeviceSyncedFirst) {
  const std::string a = token;
  const std::string b = api->sign_in("sync@example.com", "DEVICE-2");
  auto titles = [](const json& answer) {
    std::vector<std::string> seen;
    for (const json& it : answer["items"]) seen.push_back(it["fields"]["title"]["v"]);
    return seen;
  };
  api->sync_push(a, {item("event", "P1", {{"title", entry("P1", 1)}}), item("event", "P2", {{"title", entry("P2", 1)}})});
  EXPECT_EQ(pull(0, a)["resync"], false);
  EXPECT_EQ(pull(0, b)["resync"], false);

  const std::filesystem::path older = dir.path() / "older.sqlite";
  // The copy holds seq 1 and 2, with both devices answered up to 2.
  restart([&](const std::filesystem::path& db) { copy_database(db, older); });
  api->sync_push(a, {item("event", "LOST1", {{"title", entry("LOST1", 2)}}),
                     item("event", "LOST2", {{"title", entry("LOST2", 2)}})});
  // After LOST1 and LOST2 take seq 3 and 4, both devices are answered up to 4.
  EXPECT_EQ(pull(2, a), pull(2, b));
  EXPECT_EQ(pull(2, a)["cursor"], 4);

  // Restoring the copy puts the counter back at 2 and forgets LOST1 and LOST2. N1 to N3 then take
  // seq 3 to 5 again.
  restart([&](const std::filesystem::path& db) { copy_database(older, db); });
  const std::string d = api->sign_in("sync@example.com", "DEVICE-3");
  api->sync_push(d, {item("event", "N1", {{"title", entry("N1", 3)}}), item("event", "N2", {{"title", entry("N2", 3)}}),
                     item("event", "N3", {{"title", entry("N3", 3)}})});
  EXPECT_EQ(pull(0, d)["resync"], false);

  // The counter is past A's and B's cursor again; each of them is told, and
  // is told again until it pulls from within what it was answered.
  for (const std::string& device : {a, b, a}) {
    // Cursor 4 is above the 2 these devices were answered in the restored file, so resync is true.
    // The items after 4 are still N3 alone.
    const json answer = pull(4, device);
    EXPECT_EQ(answer["resync"], true);
    EXPECT_EQ(titles(answer), std::vector<std::string>{"N3"});  // the rest of the answer as before
  }
  // A pull from 2, within what b was answered, ends its resync.
  EXPECT_EQ(pull(2, b)["resync"], false);
  const json again = pull(0, a);
  EXPECT_EQ(again["resync"], false);
  EXPECT_EQ(titles(again), (std::vector<std::string>{"P1", "P2", "N1", "N2", "N3"}));
  // The pull from 0 answered a up to 5, so a pull from 5 no longer says resync.
  EXPECT_EQ(pull(5, a)["resync"], false);
  EXPECT_EQ(pull(5, d)["resync"], false);
}

TEST_F(SyncTest, AFileFromBeforeCheckpointsTellsOnlyADeviceAboveItsAccountsCounter) {
  api->sync_push(token, {item("event", "E1", {{"title", entry("E1", 1)}}), item("event", "E2", {{"title", entry("E2", 1)}})});
  pull(0);
  // Dropping the checkpoints table gives a file without any record of what each device was
  // answered.
  restart([](const std::filesystem::path& db) { sql::Database(db.string()).exec("DROP TABLE sync_checkpoints"); });
  // With no checkpoints, resync comes only for a since above the account's counter of 2. So 2
  // passes and 3 is told.
  EXPECT_EQ(pull(2)["resync"], false);
  EXPECT_EQ(pull(3)["resync"], true);
  // A device key never answered counts from 0.
  const std::string other = api->sign_in("sync@example.com", "DEVICE-2");
  // This key was never answered, so anything above 0 is above its cursor.
  EXPECT_EQ(pull(1, other)["resync"], true);
  EXPECT_EQ(pull(0, other)["resync"], false);
}

}  // namespace
}  // namespace tidewell::service
