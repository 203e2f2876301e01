// The secret store's commands, against a fake store.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/platform/secrets/secret_service.h"

namespace tidewell::platform {
namespace {

using nlohmann::json;

// A store in memory that can be made to fail, recording what reached it.
struct FakeStore final : SecretStore {
  // Points at the test's own item, so the test can see what store and clear did to it.
  std::optional<std::string>* item;
  // When set, every operation reports this text and leaves the item unchanged.
  std::optional<std::string> failure;
  // Each operation appends its name, and store also its token, so the test sees which calls
  // reached the store.
  std::vector<std::string>* reached;
  FakeStore(std::optional<std::string>* kept, std::vector<std::string>* record) : item(kept), reached(record) {}
  void lookup(Found done) override {
    reached->push_back("lookup");
    if (failure) return done(std::nullopt, failure);
    done(*item, std::nullopt);
  }
  void store(const std::string& token, Done done) override {
    reached->push_back("store " + token);
    if (!failure) *item = token;
    done(failure);
  }
  void clear(Done done) override {
    reached->push_back("clear");
    if (!failure) item->reset();
    done(failure);
  }
};

// One comparable text per outcome: "error: " plus the error's text, or the JSON reply dumped, so a
// null reply reads "null".
std::string describe(const CallOutcome& outcome) {
  if (const auto* error = std::get_if<CallError>(&outcome)) return "error: " + error->text;
  return std::get<json>(outcome).dump();
}

TEST(SecretService, SetsGetsAndDeletesTheTokenAndRefusesBadArguments) {
  std::optional<std::string> item;
  std::vector<std::string> reached;
  SecretService service(std::make_unique<FakeStore>(&item, &reached));
  std::vector<std::string> answers;
  auto call = [&](std::string_view command, json args) {
    service.answer(command, args, [&](CallOutcome outcome) { answers.push_back(describe(outcome)); });
  };

  // Trace: get on empty is "null"; set T-1 is "null"; get is "\"T-1\""; three bad sets are
  // refused; delete, get and a second delete are "null"; list is unknown.
  call("get", json::object());
  call("set", {{"token", "T-1"}});
  call("get", json::object());
  call("set", json::object());
  call("set", {{"token", 42}});
  call("set", {{"token", ""}});
  call("delete", json::object());
  call("get", json::object());
  call("delete", json::object());  // nothing to delete is no failure
  call("list", json::object());

  const std::string bad_token = "error: invalid args `token` for command `set`: not a text";
  // Missing, numeric and empty tokens share one refusal text, and list is refused as an unknown
  // command.
  EXPECT_EQ(answers, (std::vector<std::string>{"null", "null", "\"T-1\"", bad_token, bad_token, bad_token, "null",
                                                "null", "null", "error: Command plugin:secret|list not found"}));
  // A refused argument never reaches the store.
  EXPECT_EQ(reached, (std::vector<std::string>{"lookup", "store T-1", "lookup", "clear", "lookup", "clear"}));
}

TEST(SecretService, AStoreThatFailsIsReportedWithItsReason) {
  std::optional<std::string> item = "T-1";
  std::vector<std::string> reached;
  auto store = std::make_unique<FakeStore>(&item, &reached);
  // The fake's failure makes get, set and delete each report this reason and keep the item as it
  // is.
  store->failure = "The name org.freedesktop.secrets was not provided by any .service files";
  SecretService service(std::move(store));
  for (const auto& [command, args] : std::vector<std::pair<std::string, json>>{
           {"get", json::object()}, {"set", {{"token", "T-2"}}}, {"delete", json::object()}}) {
    std::string answer;
    service.answer(command, args, [&](CallOutcome outcome) { answer = describe(outcome); });
    // Each command wraps the store's reason in the same prefix.
    EXPECT_EQ(answer,
              "error: secret store unavailable: The name org.freedesktop.secrets was not provided by any .service files")
        << command;
  }
  // The failed set of T-2 and the failed delete leave the item untouched.
  EXPECT_EQ(item, "T-1");
}

}  // namespace
}  // namespace tidewell::platform
