#include "src/platform/single_instance.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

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

// A raw client of the hand-over socket, as a stuck or hostile start would be.
class RawClient {
 public:
  explicit RawClient(const std::string& socket_path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket_path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    const timeval guard{120, 0};  // only against a test that would hang
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &guard, sizeof(guard));
  }
  ~RawClient() { ::close(fd_); }
  bool connected() const { return connected_; }
  // False once the holder has hung up.
  bool send(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// One start that trickles its message without end and one that floods it:
// the holder's loop goes on taking a real hand-over meanwhile, hangs up on
// both, and takes neither for a message.
TEST(UnixInstanceLock, AStartThatStallsOrFloodsHoldsNothingUpAndIsTakenForNothing) {
  gchar* raw = g_dir_make_tmp("tidewell-instance-XXXXXX", nullptr);
  ASSERT_NE(raw, nullptr);
  const std::string dir = raw;
  g_free(raw);
  const std::string socket_path = dir + "/com.example.app-sic/com.example.app-siw";

  auto first = make_unix_instance_lock(dir, "com.example.app");
  ASSERT_TRUE(first->acquire());
  std::vector<std::string> received;  // cut short, so that a flood taken in reads as one
  first->listen([&](std::string_view message) {
    received.push_back(std::string(message.substr(0, 40)) + (message.size() > 40 ? "..." : ""));
  });

  // Gives up only long after any deadline, so that a holder without one is
  // seen taking what it has.
  std::promise<void> stalling;
  auto staller = std::async(std::launch::async, [&] {
    RawClient client(socket_path);
    const bool started = client.connected() && client.send("/home|tidewell");
    stalling.set_value();
    if (!started) return false;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < until;) {
      if (!client.send("x")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  });
  stalling.get_future().wait();
  auto flooder = std::async(std::launch::async, [&] {
    RawClient client(socket_path);
    return client.connected() && !client.send(std::string(4 * 1024 * 1024, 'x'));
  });
  auto second = std::async(std::launch::async, [&] {
    return make_unix_instance_lock(dir, "com.example.app")->hand_over("/home|tidewell|--hidden");
  });

  // The loop wakes at least this often while it waits.
  const guint tick = g_timeout_add(50, +[](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  auto ready = [](auto& future) { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
  while (!ready(staller) || !ready(flooder) || !ready(second)) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tick);

  EXPECT_TRUE(second.get());
  EXPECT_EQ(received, std::vector<std::string>{"/home|tidewell|--hidden"});
  EXPECT_TRUE(staller.get()) << "the stalling start was not hung up on";
  EXPECT_TRUE(flooder.get()) << "the flooding start was not hung up on";
  first.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tidewell::platform
