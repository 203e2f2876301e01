#include "src/platform/single_instance.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>

namespace tidewell::platform {
namespace {

TEST(HandOverMessage, IsTheWorkingDirectoryThenEachArgumentAfterABar) {
  const std::vector<std::string> args{"/usr/bin/tidewell", "--hidden"};
  EXPECT_EQ(hand_over_message("/home/ann", args), "/home/ann|/usr/bin/tidewell|--hidden");
  EXPECT_EQ(hand_over_message("", args), "|/usr/bin/tidewell|--hidden");

  const HandOver parsed = parse_hand_over("/home/ann|/usr/bin/tidewell|--hidden");
  EXPECT_EQ(parsed.working_directory, "/home/ann");
  EXPECT_EQ(parsed.args, args);
  EXPECT_EQ(parse_hand_over("/home/ann").args, std::vector<std::string>{});
  EXPECT_EQ(parse_hand_over("|a||b").args, (std::vector<std::string>{"a", "", "b"}));
}

class FakeLock final : public InstanceLock {
 public:
  bool free = true;
  bool endpoint = false;
  std::vector<std::string> sent;
  std::function<void(std::string_view)> listener;

  bool acquire() override { return free; }
  void listen(std::function<void(std::string_view)> on_message) override { listener = std::move(on_message); }
  bool hand_over(std::string_view message) override {
    if (!endpoint) return false;
    sent.emplace_back(message);
    return true;
  }
};

TEST(DecideInstance, TheFirstListensAndPassesHandOversOn) {
  FakeLock lock;
  std::vector<HandOver> received;
  EXPECT_EQ(decide_instance(lock, "/|a", [&](const HandOver& h) { received.push_back(h); }), InstanceRole::First);
  ASSERT_TRUE(lock.listener);
  lock.listener("/tmp|tidewell|--hidden");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].working_directory, "/tmp");
  EXPECT_EQ(received[0].args, (std::vector<std::string>{"tidewell", "--hidden"}));
}

TEST(DecideInstance, ALaterStartHandsOverOrRunsOnItsOwnWhenNobodyListens) {
  FakeLock lock;
  lock.free = false;
  lock.endpoint = true;
  EXPECT_EQ(decide_instance(lock, "/|a", [](const HandOver&) {}), InstanceRole::HandedOver);
  EXPECT_EQ(lock.sent, std::vector<std::string>{"/|a"});
  EXPECT_FALSE(lock.listener);

  lock.endpoint = false;
  EXPECT_EQ(decide_instance(lock, "/|a", [](const HandOver&) {}), InstanceRole::OwnInstance);
  EXPECT_FALSE(lock.listener);
}

// The Linux lock and socket, two "processes" in one: flock locks of separate
// opens of the same file exclude each other.
TEST(UnixInstanceLock, HandsOverThroughTheSocketAndFreesTheLockWithItsHolder) {
  gchar* raw = g_dir_make_tmp("tidewell-instance-XXXXXX", nullptr);
  ASSERT_NE(raw, nullptr);
  const std::string dir = raw;
  g_free(raw);

  auto first = make_unix_instance_lock(dir, "com.example.app");
  auto second = make_unix_instance_lock(dir, "com.example.app");
  ASSERT_TRUE(first->acquire());
  ASSERT_FALSE(second->acquire());
  EXPECT_FALSE(second->hand_over("early")) << "nobody listens yet";

  std::string received;
  first->listen([&](std::string_view message) { received = message; });
  auto sent = std::async(std::launch::async, [&] { return second->hand_over("/home|tidewell|--hidden"); });
  // The holder handles the message on its main loop; the sender waits for that.
  while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    g_main_context_iteration(nullptr, FALSE);
  EXPECT_TRUE(sent.get());
  EXPECT_EQ(received, "/home|tidewell|--hidden");

  first.reset();
  EXPECT_TRUE(make_unix_instance_lock(dir, "com.example.app")->acquire());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tidewell::platform
