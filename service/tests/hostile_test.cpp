// The account side against hostile input: bodies nested to crash a parser,
// guesses at which addresses have accounts, races on the lock, stamps far in
// the future, and a copy of the database file without its key.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <utility>
#include <sstream>
#include <thread>

#include "service/server/account/accounts.hpp"
#include "service/server/account/hashing_queue.hpp"
#include "service/server/account/sqlite.hpp"
#include "service/server/http/bounded_json.hpp"
#include "service/tests/account_client.hpp"

namespace tidewell::service {
namespace {
using namespace std::chrono_literals;
using nlohmann::json;
using testing::AccountClient;
using testing::entry;
using testing::Reply;
using testing::RunningService;
using testing::TempDir;

// One password shared by the tests that sign in again after registering.
constexpr const char* kPassword = "a fine password";

class HostileTest : public ::testing::Test {
 protected:
  // A minimal index lets the service start with no regions or packs.
  HostileTest() { dir.write("data/index.json", R"({"fingerprint":"f1","regions":{},"packs":{}})"); }
  // Test hooks switch on the /_test routes that the tests below use to change limits, read reports
  // and set the clock.
  ServiceOptions options() const {
    ServiceOptions o;
    o.data_dir = dir.path() / "data";
    o.db_file = db();
    o.test_hooks = true;
    return o;
  }
  std::filesystem::path db() const { return dir.path() / "accounts.db"; }
  // The database with its log files, as a thief would copy them.
  std::string stored_bytes() const {
    std::string all;
    // The write-ahead log and shared-memory files beside the database may still hold text that is
    // not yet checkpointed; a side that does not exist adds nothing.
    for (const char* side : {"", "-wal", "-shm"}) {
      std::ifstream in(db().string() + side, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      all += text.str();
    }
    return all;
  }
  TempDir dir;
};

// An empty code and a fixed device key, so only the address and password vary between calls.
json login_body(const std::string& email, const std::string& password) {
  return {{"email", email}, {"password", password}, {"code", ""}, {"device_key", "HOME"},
          {"device_name", "box"}, {"platform", "linux"}};
}

TEST(BoundedJson, CountsTheNestingOfArraysAndObjectsOutsideStrings) {
  struct Case {
    std::string text;
    size_t max_depth;
    bool within;
  };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Depth counts brackets and braces outside strings only: in the escaped case the \" does not end
  // the string, while "\\" is a whole escaped backslash, so [2] sits at depth 2 and fails at a
  // limit of 1.
  for (const Case& c : std::vector<Case>{
           {"1", 0, true},
           {"[1]", 0, false},
           {R"({"a":[{"b":1}]})", 3, true},
           {R"({"a":[{"b":1}]})", 2, false},
           {"[[],[],[]]", 2, true},
           {R"(["[[[[", "{{{{"])", 1, true},
           {R"(["\"[[[[", "\\", [2]])", 1, false},
           {R"(["\"[[[[", "\\", [2]])", 2, true},
           {deep, 32, false},
       }) {
    EXPECT_EQ(nesting_within(c.text, c.max_depth), c.within) << c.text.substr(0, 40) << " " << c.max_depth;
  }
  // Too deep yields no value at all, while bad syntax yields a value marked discarded; callers
  // tell the two apart.
  EXPECT_FALSE(parse_bounded_json(deep));
  EXPECT_TRUE(parse_bounded_json("{oops")->is_discarded());
}

TEST_F(HostileTest, DeeplyNestedBodiesAreRefusedOnEveryRouteAndTheServiceLivesOn) {
  RunningService service(options());
  AccountClient api(service);
  const std::string token = api.register_account("deep@example.com");
  constexpr size_t kLevels = 100000;
  std::string objects;
  // Each level adds the five characters {"a": and one closing brace, so 100000 levels make 600001
  // bytes and the arrays 200000.
  for (size_t i = 0; i < kLevels; ++i) objects += R"({"a":)";
  objects += "1" + std::string(kLevels, '}');
  const std::string arrays = std::string(kLevels, '[') + std::string(kLevels, ']');
  // A field value nested just past the limit, inside an otherwise good push.
  const std::string in_a_field = R"({"items":[{"kind":"event","id":"E","fields":{"title":{"v":)" +
                                 std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + R"(,"t":1}}}]})";

  auto client = service.client();
  const httplib::Headers auth = {{"Authorization", "Account " + token}};
  for (const char* path : {"/api/v1/account/code", "/api/v1/account/register", "/api/v1/account/login",
                           "/api/v1/account/reset", "/api/v1/account/sync", "/_test/account", "/_test/faults",
                           "/_test/report"}) {
    // as_const makes &objects a pointer to const, so all three pointers share one type in the
    // list.
    for (const std::string* body : {&std::as_const(objects), &arrays, &in_a_field}) {
      const auto res = client.Post(path, auth, *body, "application/json");
      ASSERT_TRUE(res) << path;
      if (std::string(path) == "/_test/report") continue;  // kept as text, never parsed
      // The sign-in routes take a few KiB: a longer body is refused unread.
      const bool over_limit = std::string(path) != "/api/v1/account/sync" &&
                              std::string(path).starts_with("/api/") && body->size() > (8u << 10);
      EXPECT_EQ(res->status, over_limit ? 413 : 400) << path;
      if (std::string(path).starts_with("/api/")) {
        EXPECT_EQ(json::parse(res->body, nullptr, false),
                  (json{{"detail", over_limit ? "request_too_large" : "invalid_request"}}))
            << path;
      }
    }
  }
  // The clock hook takes PUT, so it is checked apart from the POST loop.
  const auto clock = client.Put("/_test/clock", arrays, "application/json");
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->status, 400);

  // Still serving, the signed-in account unharmed.
  EXPECT_EQ(api.get("/api/v1/account/me", token).body["email"], "deep@example.com");
  // The data pack route still answers, so the refusals left the whole service serving.
  EXPECT_EQ(client.Get("/datapack/index.json")->status, 200);
}

TEST_F(HostileTest, NoAnswerTellsWhetherAnAddressHasAnAccount) {
  RunningService service(options());
  AccountClient api(service);
  ASSERT_FALSE(api.register_account("known@example.com").empty());
  for (const char* email : {"known@example.com", "unknown@example.com"})
    api.post("/api/v1/account/code", {{"email", email}, {"purpose", "register"}});
  const std::string unknown_code = api.last_code("unknown@example.com");
  // A code that differs from the one sent to the unknown address, so that request fails on the
  // code.
  const std::string wrong = unknown_code == "000000" ? "000001" : "000000";

  auto register_with = [&](const std::string& email) {
    return api.post("/api/v1/account/register", {{"email", email}, {"code", wrong}, {"password", kPassword},
                                                 {"device_key", "D"}, {"device_name", "box"}, {"platform", "linux"}});
  };
  auto reset_with = [&](const std::string& email) {
    return api.post("/api/v1/account/reset", {{"email", email}, {"code", wrong}, {"password", kPassword}});
  };
  auto login_with = [&](const std::string& email) {
    return api.post("/api/v1/account/login", login_body(email, "not the password"));
  };
  // Each request is made for both addresses, and status and body must match byte for byte.
  for (const auto& [what, request] : std::vector<std::pair<const char*, std::function<Reply(const std::string&)>>>{
           {"register with a wrong code", register_with},
           {"reset with a wrong code", reset_with},
           {"login with a wrong password", login_with},
       }) {
    const Reply known = request("known@example.com");
    const Reply unknown = request("unknown@example.com");
    EXPECT_EQ(known.status, unknown.status) << what;
    EXPECT_EQ(known.body, unknown.body) << what;
    EXPECT_NE(known.detail(), "exists") << what;
  }
  // Failures are counted per address, so the lock comes alike too.
  for (int i = 1; i < account::Limits::kFailuresToLock; ++i) {
    EXPECT_EQ(login_with("known@example.com").detail(), "invalid_credentials");
    EXPECT_EQ(login_with("unknown@example.com").detail(), "invalid_credentials");
  }
  EXPECT_EQ(login_with("known@example.com").detail(), "locked");
  EXPECT_EQ(login_with("unknown@example.com").detail(), "locked");
}

TEST_F(HostileTest, ParallelWrongLoginsMeetTheLockAfterExactlyTenFailures) {
  RunningService service(options());
  AccountClient api(service);
  ASSERT_FALSE(api.register_account("race@example.com").empty());
  constexpr int kAttempts = 60;
  std::vector<std::string> details(kAttempts);
  std::vector<std::thread> threads;
  for (int i = 0; i < kAttempts; ++i)
    threads.emplace_back([&, i] { details[i] = api.post("/api/v1/account/login", login_body("race@example.com", "wrong password")).detail(); });
  for (auto& t : threads) t.join();
  // Exactly kFailuresToLock attempts are judged and every other one meets the lock, so counting a
  // failure and checking the lock cannot interleave across requests.
  EXPECT_EQ(std::count(details.begin(), details.end(), "invalid_credentials"), account::Limits::kFailuresToLock);
  EXPECT_EQ(std::count(details.begin(), details.end(), "locked"), kAttempts - account::Limits::kFailuresToLock);
}

TEST_F(HostileTest, RecordsAreSealedAtRestAndOpenOnlyWithTheirKey) {
  const auto key = db().string() + ".key";
  std::string token;
  {
    RunningService service(options());
    AccountClient api(service);
    token = api.register_account("seal@example.com", kPassword);
    const json pushed = api.sync_push(token, {{{"kind", "event"}, {"id", "E1"},
                                               {"fields", {{"title", entry("Tea with Ming", 5)},
                                                           {"notes", entry("the secret recipe", 5)}}}}});
    ASSERT_EQ(pushed["items"].size(), 1u);
    // Read while the service still runs, so text held only in the log files is covered too.
    const std::string stored = stored_bytes();
    // Neither field value may appear anywhere in the stored bytes.
    for (const char* text : {"Tea with Ming", "secret recipe"}) EXPECT_EQ(stored.find(text), std::string::npos) << text;
    EXPECT_NE(stored.find("seal@example.com"), std::string::npos);  // the accounts themselves stay readable
  }
  struct stat info{};
  // The key file lies beside the database, readable and writable by its owner alone, and holds 32
  // bytes.
  ASSERT_EQ(::stat(key.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);

  {
    RunningService again(options());  // the same key, read back
    const json pulled = AccountClient(again).get("/api/v1/account/sync?since=0", token).body;
    ASSERT_EQ(pulled["items"].size(), 1u);
    EXPECT_EQ(pulled["items"][0]["fields"]["title"], entry("Tea with Ming", 5));
  }
  // Without its key the service must refuse to start and must not write a new key, which would
  // leave the old records unreadable for good.
  std::filesystem::rename(key, key + ".away");
  try {
    Service missing(options());
    ADD_FAILURE() << "started without the records' key";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("is missing"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(key));  // no new key in its place
  // A key of the right length and mode but the wrong content, so the refusal comes from the
  // records not opening.
  std::filesystem::permissions(dir.write("accounts.db.key", std::string(32, 'k')),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  try {
    Service wrong(options());
    ADD_FAILURE() << "started with a key that does not open the records";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("does not open"), std::string::npos) << e.what();
  }
}

TEST_F(HostileTest, TheDatabaseAndItsLogAreTheServicesUserAloneWhateverTheUmask) {
  // Sets the usual 022 umask for the test and puts the old one back when the scope ends.
  struct Umask {
    mode_t old = ::umask(022);
    ~Umask() { ::umask(old); }
  } usual;
  // A side that does not exist gives 0, which fails the 0600 check.
  auto mode_of = [this](const char* side) {
    struct stat info{};
    return ::stat((db().string() + side).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  };
  ::testing::internal::CaptureStderr();
  {
    RunningService service(options());
    AccountClient(service).register_account("private@example.com");
    // Checked while the service runs, when the log files exist.
    for (const char* side : {"", "-wal", "-shm"}) EXPECT_EQ(mode_of(side), 0600u) << "created " << side;
  }
  const std::string created = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(created.find("open to other users"), std::string::npos) << "never open to them: " << created;
  // Left open to others by an earlier service, with its log still held by a reader.
  sql::Database reader(db().string());
  // A query through a second connection opens the log files, which stay present for the restart
  // below.
  reader.query_text("SELECT count(*) FROM accounts");
  // All three files are opened to group and others, as an earlier service might have left them.
  for (const char* side : {"", "-wal", "-shm"}) ASSERT_EQ(::chmod((db().string() + side).c_str(), 0644), 0) << side;
  ::testing::internal::CaptureStderr();
  {
    RunningService service(options());
    for (const char* side : {"", "-wal", "-shm"}) EXPECT_EQ(mode_of(side), 0600u) << "made private " << side;
  }
  const std::string logged = ::testing::internal::GetCapturedStderr();
  // One message gives the mode found and lists all three paths in order.
  EXPECT_NE(logged.find("the database was open to other users (mode 0644); made readable by the service's user only: " +
                        db().string() + ", " + db().string() + "-wal, " + db().string() + "-shm"),
            std::string::npos)
      << logged;
  // find equal to rfind means the phrase appears exactly once.
  EXPECT_EQ(logged.find("open to other users"), logged.rfind("open to other users")) << "said once: " << logged;
}

TEST_F(HostileTest, RecordsWrittenInTheClearAreSealedOnOpenAndNoneIsLost) {
  std::string token;
  {
    RunningService service(options());
    AccountClient api(service);
    token = api.register_account("old@example.com", kPassword);
    api.sync_push(token, {{{"kind", "event"}, {"id", "E1"}, {"fields", {{"title", entry("placeholder", 1)}}}},
                          {{"kind", "reminder"}, {"id", "R1"}, {"fields", {{"title", entry("placeholder", 1)}}}}});
  }
  {
    // As a service that stored records as plain JSON left them.
    sql::Database old(db().string());
    // Writes plain JSON straight into the field column, bypassing the service.
    old.exec(R"(UPDATE records SET fields = '{"title":{"v":"Plain old title","t":1}}' WHERE id = 'E1';)"
             R"(UPDATE records SET fields = '{"title":{"v":"Plain old reminder","t":1}}' WHERE id = 'R1';)");
  }
  // Confirms the plain text is on disk before the service opens it.
  ASSERT_NE(stored_bytes().find("Plain old title"), std::string::npos);

  RunningService service(options());
  const json pulled = AccountClient(service).get("/api/v1/account/sync?since=0", token).body;
  ASSERT_EQ(pulled["items"].size(), 2u);
  // Items come back in the order pushed, with values and stamps intact.
  EXPECT_EQ(pulled["items"][0]["fields"]["title"], entry("Plain old title", 1));
  EXPECT_EQ(pulled["items"][1]["fields"]["title"], entry("Plain old reminder", 1));
  const std::string stored = stored_bytes();
  // After start no plain value remains in any of the three files.
  EXPECT_EQ(stored.find("Plain old"), std::string::npos);
}

TEST_F(HostileTest, ADamagedSealedRecordIsLeftOutOfPullsAndADeviceHoldingItIsAskedToSendItAgain) {
  const json whole = {{"title", entry("E2", 1)}, {"notes", entry("green tea", 1)}};
  std::string holder;
  {
    RunningService service(options());
    AccountClient api(service);
    holder = api.register_account("damage@example.com", kPassword);
    for (const char* id : {"E1", "E2", "E3"})
      api.sync_push(holder, {{{"kind", "event"}, {"id", id}, {"fields", id == std::string("E2") ? whole : json{{"title", entry(id, 1)}}}}});
    EXPECT_EQ(api.get("/api/v1/account/sync?since=0", holder).body["cursor"], 3);
  }
  // E2 now holds E3's sealed value: it opens for no row but E3's.
  sql::Database(db().string()).exec("UPDATE records SET fields = (SELECT fields FROM records WHERE id = 'E3') WHERE id = 'E2'");

  RunningService service(options());  // the start check reads the first sealed row, which is sound
  AccountClient api(service);
  // A second device on the same account, which has pulled nothing yet.
  const std::string newcomer = api.sign_in("damage@example.com", "NEW DEVICE", kPassword);
  auto ids = [&](int64_t since) {
    const Reply reply = api.get("/api/v1/account/sync?since=" + std::to_string(since), newcomer);
    EXPECT_EQ(reply.status, 200);
    std::vector<std::string> seen;
    for (const json& it : reply.body["items"]) seen.push_back(it["id"]);
    return seen;
  };
  ::testing::internal::CaptureStderr();
  // E2 is skipped from the start; from cursor 1 only E3 is left.
  EXPECT_EQ(ids(0), (std::vector<std::string>{"E1", "E3"}));
  EXPECT_EQ(ids(1), (std::vector<std::string>{"E3"}));
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("event E2 of account 1 does not open"), std::string::npos) << logged;
  // Two pulls met E2, yet it is logged only once.
  EXPECT_EQ(logged.find("does not open"), logged.rfind("does not open")) << "logged once: " << logged;
  // Shrinks pull pages to one record through the test route, to check the skipped row does not
  // fill the page.
  api.post("/_test/account", {{"email", "damage@example.com"}, {"pullPageSize", 1}});
  EXPECT_EQ(api.get("/api/v1/account/sync?since=1", newcomer).body["items"][0]["id"], "E3");  // a page fills past it

  // The device that was answered past it is told, and sends what it holds again.
  EXPECT_EQ(api.get("/api/v1/account/sync?since=3", holder).body["resync"], true);
  const json pushed = api.sync_push(holder, {{{"kind", "event"}, {"id", "E2"}, {"fields", whole}}});
  EXPECT_EQ(pushed["items"][0]["fields"], whole);
  // The pushed copy gets a cursor after 3, so the newcomer now receives it.
  EXPECT_EQ(ids(3), std::vector<std::string>{"E2"});
  EXPECT_EQ(api.get("/api/v1/account/sync?since=0", holder).body["resync"], false);
}

TEST_F(HostileTest, ALostRecordIsAnnouncedOnceAcrossRestartsAlsoToADeviceAnsweredExactlyUpToIt) {
  std::string holder;
  {
    RunningService service(options());
    AccountClient api(service);
    holder = api.register_account("lost@example.com", kPassword);
    for (const char* id : {"E1", "E2"})
      api.sync_push(holder, {{{"kind", "event"}, {"id", id}, {"fields", {{"title", entry(id, 1)}}}}});
    ASSERT_EQ(api.get("/api/v1/account/sync?since=0", holder).body["cursor"], 2);  // answered up to E2 itself
  }
  // E2, the last record, now holds E1's sealed value, and no device will send it back.
  sql::Database(db().string())
      .exec("UPDATE records SET fields = (SELECT fields FROM records WHERE id = 'E1') WHERE id = 'E2'");

  std::string other;
  {
    RunningService service(options());
    AccountClient api(service);
    other = api.sign_in("lost@example.com", "OTHER DEVICE", kPassword);
    EXPECT_EQ(api.get("/api/v1/account/sync?since=0", other).body["items"].size(), 1u);  // meets the loss
    // The holder was sent E2 and is asked for it once.
    EXPECT_EQ(api.get("/api/v1/account/sync?since=2", holder).body["resync"], true);
    EXPECT_EQ(api.get("/api/v1/account/sync?since=0", holder).body["cursor"], 2);  // resynced, holding no E2
    EXPECT_EQ(api.get("/api/v1/account/sync?since=2", holder).body["resync"], false);
  }
  // Two restarts: the loss stays remembered, so neither device is asked again.
  for (int restart = 0; restart < 2; ++restart) {
    RunningService service(options());
    AccountClient api(service);
    EXPECT_EQ(api.get("/api/v1/account/sync?since=0", other).body["items"].size(), 1u);  // meets it again
    EXPECT_EQ(api.get("/api/v1/account/sync?since=2", holder).body["resync"], false) << "restart " << restart;
    EXPECT_EQ(api.get("/api/v1/account/sync?since=2", other).body["resync"], false) << "restart " << restart;
  }
}

// In a child process (death test): starts on the database as nobody, so
// that a file root could write anyway is read-only; exits 1 when refused.
[[noreturn]] void start_as_nobody(const ServiceOptions& options) {
  // Exit code 3 marks a failed change of identity, kept apart from the 1 expected.
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::exit(3);
  try {
    Service refused(options);
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    std::exit(1);
  }
  // 0 means the service started, which fails the death test's expected 1.
  std::exit(0);
}

TEST_F(HostileTest, AReadOnlyDatabaseIsRefusedAtStart) {
  { RunningService created(options()); }
  using std::filesystem::perms;
  // The directory is left fully open, so only the file's mode can cause the refusal.
  std::filesystem::permissions(db(), perms::owner_read | perms::group_read | perms::others_read);
  std::filesystem::permissions(dir.path(), perms::all);
  // The child's stderr must contain the refusal message.
  EXPECT_EXIT(start_as_nobody(options()), ::testing::ExitedWithCode(1), "cannot be written");
}

// In a child process (death test): fills the "disk" during a push, by a
// file-size limit whose signal the service itself must keep from killing
// it; exits 0 when the push was answered 500 "server_error".
[[noreturn]] void push_onto_a_full_disk(const ServiceOptions& options) {
  RunningService service(options);
  AccountClient api(service);
  const std::string token = api.register_account("full@example.com");
  // The files may grow no further, as on a full disk.
  const rlimit none{static_cast<rlim_t>(std::filesystem::file_size(*options.db_file)), RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &none);
  // 50 notes of 10000 characters, about 500 KB, against files held at their present size.
  json items = json::array();
  for (int i = 0; i < 50; ++i)
    items.push_back({{"kind", "event"}, {"id", "E" + std::to_string(i)},
                     {"fields", {{"notes", entry(std::string(10000, 'n'), 1)}}}});
  const Reply reply = api.post("/api/v1/account/sync", {{"items", items}}, token);
  // 2 marks any other answer, kept apart from the 0 expected.
  std::exit(reply.status == 500 && reply.detail() == "server_error" ? 0 : 2);
}

TEST_F(HostileTest, AStorageFailureIsAnsweredAndLoggedWithItsCause) {
  // The log names the route and a storage cause in one line.
  EXPECT_EXIT(push_onto_a_full_disk(options()), ::testing::ExitedWithCode(0),
              "POST /api/v1/account/sync failed: database: .*(full|I/O|disk)");
}

TEST(HashingQueue, HoldsAtMostItsSlotsAndTurnsAwayWhenFullOrAfterItsWait) {
  {
    SCOPED_TRACE("a wait that runs out");
    // One slot and room for one waiter: the second enter waits 20 ms, then gives up; freeing the
    // held slot lets a third in.
    account::HashingQueue queue({.slots = 1, .max_waiting = 1, .max_wait = 20ms});
    auto held = queue.enter();
    ASSERT_TRUE(held);
    EXPECT_FALSE(queue.enter());
    held.reset();
    EXPECT_TRUE(queue.enter());
  }
  {
    SCOPED_TRACE("no room to wait");
    // With no room to wait, a third enter is refused at once even though max_wait is a minute.
    account::HashingQueue queue({.slots = 2, .max_waiting = 0, .max_wait = 60s});
    auto one = queue.enter();
    auto two = queue.enter();
    ASSERT_TRUE(one && two);
    EXPECT_FALSE(queue.enter());  // at once, not after a minute
  }
  {
    SCOPED_TRACE("a freed slot goes to the one waiting");
    // The pause gives the waiter time to start waiting; it must get the slot once the holder
    // resets it.
    account::HashingQueue queue({.slots = 1, .max_waiting = 1, .max_wait = 60s});
    auto held = queue.enter();
    bool got = false;
    std::thread waiter([&] { got = queue.enter().has_value(); });
    std::this_thread::sleep_for(10ms);
    held.reset();
    waiter.join();
    EXPECT_TRUE(got);
  }
}

}  // namespace
}  // namespace tidewell::service
