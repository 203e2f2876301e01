// The account service over HTTP: codes, registration, sign-in, reset,
// sign-out and the profile, against the server in-process on a temporary file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "service/server/account/sqlite.hpp"
#include "service/tests/account_client.hpp"

namespace tidewell::service {
namespace {
using nlohmann::json;
using testing::AccountClient;
using testing::Reply;
using testing::RunningService;
using testing::TempDir;

// The default password used by register_account and sign_in; the restart test searches the
// database file for it.
constexpr const char* kPassword = "a fine password";

class AccountTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary directory holding the data and the database file. Hooks are
  // on by default because most tests read mail and move the clock through /_test/.
  ServiceOptions options(bool hooks = true) const {
    ServiceOptions o;
    o.data_dir = dir.path();
    o.db_file = dir.path() / "accounts.sqlite";
    o.test_hooks = hooks;
    return o;
  }
  TempDir dir;
};

// The device fields every register and login body carries. The key decides whether a login asks
// for a code.
json device(const std::string& key) { return {{"device_key", key}, {"device_name", "box"}, {"platform", "linux"}}; }

json login_body(const std::string& email, const std::string& password, const std::string& code,
                const std::string& key) {
  json body = {{"email", email}, {"password", password}, {"code", code}, {"locale", "en"}};
  body.update(device(key));
  return body;
}

// The code endpoint answers 200 with {} for new, registered and unknown addresses alike. Only the
// mailbox shows what was really sent.
TEST_F(AccountTest, CodeRequestsAnswerAlikeForNewAndExistingAddressesAndAreLimitedPerHour) {
  RunningService service(options());
  AccountClient api(service);
  // old@ already has an account, so its register request must send a notice rather than a code.
  api.register_account("old@example.com");

  struct Case {
    json body;
    int status;
    std::string detail;
  };
  for (const Case& c : std::vector<Case>{
           {{{"email", "new@example.com"}, {"purpose", "register"}}, 200, "(none)"},
           {{{"email", "old@example.com"}, {"purpose", "register"}}, 200, "(none)"},
           {{{"email", "old@example.com"}, {"purpose", "reset"}}, 200, "(none)"},
           {{{"email", "nobody@example.com"}, {"purpose", "reset"}}, 200, "(none)"},
           {{{"email", "no-at-sign.example.com"}, {"purpose", "register"}}, 400, "invalid_email"},
           {{{"email", "two@@example.com"}, {"purpose", "register"}}, 400, "invalid_email"},
           {{{"email", "a b@example.com"}, {"purpose", "register"}}, 400, "invalid_email"},
           {{{"email", "x@nodot"}, {"purpose", "register"}}, 400, "invalid_email"},
           {{{"purpose", "register"}}, 400, "invalid_email"},
           {{{"email", "new@example.com"}, {"purpose", "other"}}, 400, "invalid_request"},
       }) {
    const Reply reply = api.post("/api/v1/account/code", c.body);
    EXPECT_EQ(reply.status, c.status) << c.body;
    EXPECT_EQ(reply.detail(), c.detail) << c.body;
    // A success has an exactly empty object as its body.
    if (c.status == 200) EXPECT_EQ(reply.body, json::object());
  }
  const json old_mail = api.get("/_test/mail?email=old@example.com").body;
  ASSERT_EQ(old_mail.size(), 3u);  // registration code, the notice, the reset code
  EXPECT_EQ(old_mail[1]["kind"], "notice");
  EXPECT_TRUE(old_mail[1]["code"].is_null());
  EXPECT_EQ(old_mail[2]["purpose"], "reset");
  // A reset asked for an unknown address sends nothing at all.
  EXPECT_EQ(api.get("/_test/mail?email=nobody@example.com").body, json::array());

  // Five an hour: new@ has had one; four more pass, the sixth is refused
  // until the hour is over.
  const json again = {{"email", "new@example.com"}, {"purpose", "register"}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(api.post("/api/v1/account/code", again).status, 200);
  const Reply refused = api.post("/api/v1/account/code", again);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.detail(), "too_many_codes");
  // 3601 seconds moves the clock just past the hour. The 204 confirms the hook took the offset.
  EXPECT_EQ(api.put("/_test/clock", {{"offsetSeconds", 3601}}).status, 204);
  EXPECT_EQ(api.post("/api/v1/account/code", again).status, 200);
}

TEST_F(AccountTest, RegisterChecksAddressPasswordAndCodeAndReturnsTheNormalisedAddress) {
  RunningService service(options());
  AccountClient api(service);
  api.register_account("taken@example.com");
  api.post("/api/v1/account/code", {{"email", "ann@example.com"}, {"purpose", "register"}});
  const std::string code = api.last_code("ann@example.com");
  ASSERT_EQ(code.size(), 6u);
  // The wrong code is a six-digit code guaranteed to differ from the real one, so the case cannot
  // hit it by chance.
  const std::string wrong = code == "000000" ? "000001" : "000000";

  struct Case {
    std::string email, password, code;
    int status;
    std::string detail;
  };
  // The cases share state and run in order. The padded, mixed-case address registers and comes
  // back lowercase and trimmed, and that success uses up the code, so the last case fails with the
  // same code.
  for (const Case& c : std::vector<Case>{
           {"not an address", kPassword, code, 400, "invalid_email"},
           // No code is mailed to an address that has an account, so none is
           // right: nobody learns which addresses have one.
           {"taken@example.com", kPassword, code, 400, "invalid_code"},
           {"ann@example.com", "short pw", code, 400, "password_too_short"},
           {"ann@example.com", "Password123", code, 400, "password_common"},
           {"ann@example.com", "xxANN-secret-xx", code, 400, "password_contains_email"},
           {"ann@example.com", kPassword, wrong, 400, "invalid_code"},
           {"ann@example.com", kPassword, "", 400, "invalid_code"},
           {"  Ann@Example.COM ", kPassword, code, 200, "(none)"},
           {"ann@example.com", kPassword, code, 400, "invalid_code"},  // used up
       }) {
    json body = {{"email", c.email}, {"code", c.code}, {"password", c.password}, {"locale", "en"}};
    body.update(device("D1"));
    const Reply reply = api.post("/api/v1/account/register", body);
    EXPECT_EQ(reply.status, c.status) << c.email << " " << c.password << " " << c.code;
    EXPECT_EQ(reply.detail(), c.detail) << c.email << " " << c.password;
    if (reply.status == 200) {
      // A token is 64 characters; /me then proves it signs in.
      EXPECT_EQ(reply.body["token"].get<std::string>().size(), 64u);
      EXPECT_EQ(reply.body["account"]["email"], "ann@example.com");
      const Reply me = api.get("/api/v1/account/me", reply.body["token"]);
      EXPECT_EQ(me.status, 200);
      EXPECT_EQ(me.body["email"], "ann@example.com");
    }
  }
}

// Each scope uses its own address, so their codes and tries stay apart.
TEST_F(AccountTest, ACodeIsSingleUseExpiresAfterTenMinutesAndDiesAfterFiveWrongTries) {
  RunningService service(options());
  AccountClient api(service);
  auto register_with = [&](const std::string& email, const std::string& code) {
    json body = {{"email", email}, {"code", code}, {"password", kPassword}};
    body.update(device("D1"));
    return api.post("/api/v1/account/register", body).status;
  };
  auto fresh_code = [&](const std::string& email) {
    api.post("/api/v1/account/code", {{"email", email}, {"purpose", "register"}});
    return api.last_code(email);
  };
  {
    SCOPED_TRACE("expiry");
    const std::string code = fresh_code("late@example.com");
    // 601 seconds is one second past the ten minutes.
    api.put("/_test/clock", {{"offsetSeconds", 601}});
    EXPECT_EQ(register_with("late@example.com", code), 400);
    // With the clock back at zero the code still fails, so the expiry spent it rather than just
    // hiding it.
    api.put("/_test/clock", {{"offsetSeconds", 0}});
    EXPECT_EQ(register_with("late@example.com", code), 400);  // gone for good
  }
  {
    SCOPED_TRACE("five tries");
    const std::string code = fresh_code("tries@example.com");
    const std::string wrong = code == "999999" ? "999998" : "999999";
    // The fifth wrong try kills the code, so the right one is refused after it.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(register_with("tries@example.com", wrong), 400);
    EXPECT_EQ(register_with("tries@example.com", code), 400);
  }
  {
    SCOPED_TRACE("four wrong tries still leave the right one");
    const std::string code = fresh_code("fourth@example.com");
    const std::string wrong = code == "999999" ? "999998" : "999999";
    // Four wrong tries leave the code alive; the right one still registers.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(register_with("fourth@example.com", wrong), 400);
    EXPECT_EQ(register_with("fourth@example.com", code), 200);
  }
}

TEST_F(AccountTest, LoginNeedsTheRightPasswordAndACodeOnANewDevice) {
  RunningService service(options());
  AccountClient api(service);
  const std::string token = api.register_account("bo@example.com", kPassword, "HOME");
  ASSERT_FALSE(token.empty());
  auto login = [&](const std::string& email, const std::string& password, const std::string& code,
                   const std::string& key) { return api.post("/api/v1/account/login", login_body(email, password, code, key)); };

  EXPECT_EQ(login("bo@example.com", kPassword, "", "HOME").status, 200);  // a known device needs no code
  // The address is matched in any case and answered in its stored lowercase form.
  EXPECT_EQ(login("Bo@Example.com", kPassword, "", "HOME").body["account"]["email"], "bo@example.com");
  struct Case {
    std::string email, password, key;
    int status;
    std::string detail;
  };
  // A wrong password and an unknown address answer alike. An empty or new device key asks for a
  // code instead.
  for (const Case& c : std::vector<Case>{
           {"bo@example.com", "the wrong password", "HOME", 403, "invalid_credentials"},
           {"nobody@example.com", kPassword, "HOME", 403, "invalid_credentials"},
           {"bad address", kPassword, "HOME", 400, "invalid_email"},
           {"bo@example.com", kPassword, "", 403, "code_required"},
           {"bo@example.com", kPassword, "LAPTOP", 403, "code_required"},
       }) {
    const Reply reply = login(c.email, c.password, "", c.key);
    EXPECT_EQ(reply.status, c.status) << c.email << " " << c.key;
    EXPECT_EQ(reply.detail(), c.detail) << c.email << " " << c.key;
  }
  // The latest code mailed, from the code_required answers above.
  const std::string code = api.last_code("bo@example.com");
  const std::string wrong = code == "123456" ? "654321" : "123456";
  EXPECT_EQ(login("bo@example.com", kPassword, wrong, "LAPTOP").detail(), "invalid_code");
  EXPECT_EQ(login("bo@example.com", kPassword, code, "LAPTOP").status, 200);
  EXPECT_EQ(login("bo@example.com", kPassword, "", "LAPTOP").status, 200);  // known from now on

  // The hook lists devices in the order they were added, so LAPTOP comes second.
  const json account = api.get("/_test/account?email=bo@example.com").body;
  ASSERT_EQ(account["devices"].size(), 2u);
  EXPECT_EQ(account["devices"][1]["device_key"], "LAPTOP");

  // The hook disables the account directly; there is no public call for it.
  api.post("/_test/account", {{"email", "bo@example.com"}, {"disabled", true}});
  EXPECT_EQ(login("bo@example.com", kPassword, "", "HOME").detail(), "disabled");
  // Its tokens sign in to nothing either, before a body is read or with one.
  for (const Reply& reply : {api.get("/api/v1/account/me", token), api.get("/api/v1/account/sync", token),
                             api.post("/api/v1/account/sync", {{"items", json::array()}}, token)}) {
    EXPECT_EQ(reply.status, 403);
    EXPECT_EQ(reply.detail(), "disabled");
  }
}

TEST_F(AccountTest, TenFailuresLockTheAccountForFifteenMinutesUnlessThePasswordIsReset) {
  RunningService service(options());
  AccountClient api(service);
  const std::string old_token = api.register_account("cy@example.com", kPassword, "HOME");
  // All ten wrong passwords still answer invalid_credentials; the lock shows only on the next
  // attempt.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(api.post("/api/v1/account/login", login_body("cy@example.com", "wrong password", "", "HOME")).detail(),
              "invalid_credentials");
  // While locked, even the right password is refused with 429.
  const Reply locked = api.post("/api/v1/account/login", login_body("cy@example.com", kPassword, "", "HOME"));
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(locked.detail(), "locked");
  // The window is fifteen minutes: then a wrong password is just wrong again.
  api.put("/_test/clock", {{"offsetSeconds", 15 * 60 + 1}});
  // After the window, ten new failures lock the account again, so the count started afresh.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(api.post("/api/v1/account/login", login_body("cy@example.com", "wrong password", "", "HOME")).detail(),
              "invalid_credentials");
  // ASSERT, because the reset below must start from a locked account to show the lock lifted.
  ASSERT_EQ(api.post("/api/v1/account/login", login_body("cy@example.com", kPassword, "", "HOME")).detail(), "locked");

  // A reset: wrong code refused, then a new password, every token revoked and the lock lifted.
  api.post("/api/v1/account/code", {{"email", "cy@example.com"}, {"purpose", "reset"}});
  const std::string code = api.last_code("cy@example.com");
  const std::string wrong = code == "123456" ? "654321" : "123456";
  const std::string new_password = "another fine password";
  EXPECT_EQ(api.post("/api/v1/account/reset", {{"email", "cy@example.com"}, {"code", wrong}, {"password", new_password}})
                .detail(),
            "invalid_code");
  // The code survives a wrong try and a refused password, so the same code still works next.
  EXPECT_EQ(api.post("/api/v1/account/reset", {{"email", "cy@example.com"}, {"code", code}, {"password", "short"}})
                .detail(),
            "password_too_short");
  const Reply reset =
      api.post("/api/v1/account/reset", {{"email", "cy@example.com"}, {"code", code}, {"password", new_password}});
  EXPECT_EQ(reset.status, 200);
  EXPECT_EQ(reset.body, json::object());
  // The reset revoked the token held from registration.
  EXPECT_EQ(api.get("/api/v1/account/me", old_token).detail(), "unauthorized");
  EXPECT_EQ(api.post("/api/v1/account/login", login_body("cy@example.com", kPassword, "", "HOME")).detail(),
            "invalid_credentials");
  // HOME is still a known device, so the new password signs in with no code.
  EXPECT_EQ(api.post("/api/v1/account/login", login_body("cy@example.com", new_password, "", "HOME")).status, 200);
}

TEST_F(AccountTest, OnlyAMissingUnknownOrRevokedTokenGets401) {
  RunningService service(options());
  AccountClient api(service);
  const std::string token = api.register_account("di@example.com");
  const std::string other = api.register_account("ed@example.com");
  // The bad tokens are: none, a well-formed but unknown one, and a real token with a character
  // added.
  for (const std::string& bad : {std::string(), std::string(64, 'a'), token + "x"}) {
    for (const Reply& reply : {api.get("/api/v1/account/me", bad), api.post("/api/v1/account/logout", nullptr, bad),
                               api.get("/api/v1/account/sync?since=0", bad),
                               api.post("/api/v1/account/sync", {{"items", json::array()}}, bad)}) {
      EXPECT_EQ(reply.status, 401);
      EXPECT_EQ(reply.detail(), "unauthorized");
    }
  }
  // A valid token under another scheme counts as no token.
  auto no_scheme = service.client().Get("/api/v1/account/me", {{"Authorization", "Bearer " + token}});
  EXPECT_EQ(no_scheme->status, 401);

  // Logout answers {} and revokes only this token.
  EXPECT_EQ(api.post("/api/v1/account/logout", nullptr, token).body, json::object());
  EXPECT_EQ(api.get("/api/v1/account/me", token).status, 401);
  EXPECT_EQ(api.get("/api/v1/account/me", other).body["email"], "ed@example.com");  // other sessions stay
}

TEST_F(AccountTest, EveryAnswerCarriesCorsAndEveryErrorAJsonDetail) {
  RunningService service(options());
  AccountClient api(service);
  // The fault applies once, so the first /me gets 500 "boom" and the second the real 401.
  api.post("/_test/faults", {{"path", "/api/v1/account/me"}, {"status", 500}, {"detail", "boom"}, {"times", 1}});
  auto client = service.client();
  struct Case {
    httplib::Result res;
    int status;
    std::string detail;
  };
  // Braced initializers run left to right, so the requests go out in the listed order, which the
  // one-shot fault needs.
  Case cases[] = {
      {client.Post("/api/v1/account/code", R"({"email":"x@example.com","purpose":"register"})", "application/json"), 200, ""},
      {client.Post("/api/v1/account/code", "not json", "application/json"), 400, "invalid_email"},
      {client.Post("/api/v1/account/register", "{}", "application/json"), 400, "invalid_email"},
      {client.Get("/api/v1/account/me"), 500, "boom"},
      {client.Get("/api/v1/account/me"), 401, "unauthorized"},
      {client.Get("/api/v1/account/nothing-here"), 404, "not_found"},
      {client.Get("/api/v1/account/login"), 405, "method_not_allowed"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.res);
    EXPECT_EQ(c.res->status, c.status) << c.res->body;
    EXPECT_EQ(c.res->get_header_value("Access-Control-Allow-Origin"), "*") << c.status;
    const json body = json::parse(c.res->body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << c.res->body;
    // An empty detail means only that the body must be a JSON object.
    if (!c.detail.empty()) EXPECT_EQ(body["detail"], c.detail);
  }
  const auto preflight = client.Options("/api/v1/account/sync");
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
  // The preflight must allow the Authorization header, or browsers would not send tokens.
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
}

TEST_F(AccountTest, FaultsCanAnswerGarbageAndBeLimitedToOneAddress) {
  RunningService service(options());
  AccountClient api(service);
  const std::string mine = api.register_account("fa@example.com");
  const std::string theirs = api.register_account("gu@example.com");
  api.post("/_test/faults", {{"path", "/api/v1/account/*"}, {"garbage", true}, {"email", "fa@example.com"}});
  // Garbage keeps the default 200 and a body that does not parse as JSON.
  const auto garbage = service.client().Get("/api/v1/account/me", {{"Authorization", "Account " + mine}});
  EXPECT_EQ(garbage->status, 200);
  EXPECT_TRUE(json::parse(garbage->body, nullptr, false).is_discarded());
  // The other account, outside the fault's address, is answered as usual.
  EXPECT_EQ(api.get("/api/v1/account/me", theirs).body["email"], "gu@example.com");
  // Written in another case, the address still meets the fault. The answer carries garbage's 200
  // status, and a second request shows its body is no JSON.
  EXPECT_EQ(api.post("/api/v1/account/code", {{"email", "FA@example.com"}, {"purpose", "reset"}}).status, 200);
  EXPECT_TRUE(api.post("/api/v1/account/code", {{"email", "FA@example.com"}, {"purpose", "reset"}}).body.is_discarded());
}

TEST_F(AccountTest, HooksDoNotExistWithoutTheFlag) {
  RunningService service(options(false));
  AccountClient api(service);
  for (const char* path : {"/_test/mail?email=a@example.com", "/_test/account?email=a@example.com"})
    EXPECT_EQ(api.get(path).status, 404) << path;
  EXPECT_EQ(api.put("/_test/clock", {{"offsetSeconds", 600}}).status, 404);
}

// Reads a file's bytes whole. A side file that does not exist adds nothing.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(AccountTest, ARestartOnTheSameFileKeepsEverythingAndTheFileHoldsNoSecretInTheClear) {
  std::string token;
  std::string code;
  {
    RunningService service(options());
    AccountClient api(service);
    token = api.register_account("hy@example.com", kPassword);
    api.sync_push(token, {{{"kind", "event"}, {"id", "E1"}, {"fields", {{"title", testing::entry("Tea", 5)}}}}});
    api.post("/api/v1/account/code", {{"email", "hy@example.com"}, {"purpose", "reset"}});
    code = api.last_code("hy@example.com");
  }
  const auto db = dir.path() / "accounts.sqlite";
  std::string stored = file_text(db);
  // The -wal and -shm files are included because recent writes may sit there and not yet in the
  // main file.
  for (const char* side : {"-wal", "-shm"}) stored += file_text(db.string() + side);
  EXPECT_EQ(stored.find(kPassword), std::string::npos);
  EXPECT_EQ(stored.find(token), std::string::npos);
  // An argon2id hash prefix in the file shows the password is stored hashed.
  EXPECT_NE(stored.find("$argon2id$"), std::string::npos);

  RunningService again(options());
  AccountClient api(again);
  EXPECT_EQ(api.get("/api/v1/account/me", token).body["email"], "hy@example.com");
  const json pulled = api.get("/api/v1/account/sync?since=0", token).body;
  ASSERT_EQ(pulled["items"].size(), 1u);
  EXPECT_EQ(pulled["cursor"], 1);
  const json pushed =
      api.sync_push(token, {{{"kind", "event"}, {"id", "E2"}, {"fields", {{"title", testing::entry("Rice", 6)}}}}});
  EXPECT_EQ(pushed["items"][0]["seq"], 2);  // the counter goes on
  // The reset code mailed before the restart still works after it.
  EXPECT_EQ(api.post("/api/v1/account/reset", {{"email", "hy@example.com"}, {"code", code}, {"password", "a new fine password"}})
                .status,
            200);

  sql::Database check(db.string());
  // The database must be in write-ahead-log mode.
  EXPECT_EQ(check.query_text("PRAGMA journal_mode"), "wal");
}

}  // namespace
}  // namespace tidewell::service
