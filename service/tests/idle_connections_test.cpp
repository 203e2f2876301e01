#include "service/server/idle_connections.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace tidewell::service {
namespace {
using namespace std::chrono_literals;

// A connected pair: the service's end is parked, the client's end written to.
struct Pair {
  Pair() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()); }
  ~Pair() { ::close(client()); }  // the service's end is the pool's to close
  int service() const { return ends[0]; }
  int client() const { return ends[1]; }
  void send() const { ASSERT_EQ(::write(client(), "x", 1), 1); }
  std::array<int, 2> ends{-1, -1};
};

bool eventually(const std::function<bool()>& done) {
  // A hang check, not a speed target.
  for (int i = 0; i < 300 && !done(); ++i) std::this_thread::sleep_for(10ms);
  return done();
}

void take_byte(int socket) {
  char byte = 0;
  [[maybe_unused]] const auto n = ::read(socket, &byte, 1);
}

// A client that makes its thread wait holds up none of the others, even
// with a pool of one: another thread takes the waiting one's place, and the
// pool shrinks back once it returns.
TEST(IdleConnections, AThreadHeldByItsClientHasAnotherTakeItsPlace) {
  Pair slow, quick;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> slow_waiting = false;
  std::atomic<bool> quick_answered = false;
  IdleConnections idle(
      5s,
      [&](int socket, size_t) {
        take_byte(socket);
        if (socket == slow.service()) {
          IdleConnections::before_waiting();
          IdleConnections::before_waiting();  // once an answer counts once
          slow_waiting = true;
          released.wait();
        } else {
          quick_answered = true;
        }
        ::close(socket);
      },
      /*pool=*/1, /*max_threads=*/4);
  idle.park(slow.service(), 1);
  slow.send();
  ASSERT_TRUE(eventually([&] { return slow_waiting.load(); }));
  idle.park(quick.service(), 1);
  quick.send();
  EXPECT_TRUE(eventually([&] { return quick_answered.load(); }));
  EXPECT_EQ(idle.threads(), 2u);
  release.set_value();
  EXPECT_TRUE(eventually([&] { return idle.threads() == 1; }));
}

// A connection answered and ready again at once goes behind the others
// already ready: a client that always has its next request there never
// keeps the rest waiting.
TEST(IdleConnections, AConnectionReadyAgainGoesBehindTheOthers) {
  constexpr int kOthers = 5;
  Pair eager;
  std::vector<std::unique_ptr<Pair>> others;
  for (int i = 0; i < kOthers; ++i) others.push_back(std::make_unique<Pair>());
  std::mutex mutex;
  std::vector<int> order;
  std::promise<void> go;
  std::shared_future<void> going = go.get_future().share();
  IdleConnections* pool = nullptr;
  IdleConnections idle(
      5s,
      [&](int socket, size_t answered) {
        going.wait();
        take_byte(socket);
        {
          std::lock_guard lock(mutex);
          order.push_back(socket);
        }
        if (socket == eager.service()) {
          eager.send();  // its next request is there before it is parked
          pool->park(socket, answered + 1);
        } else {
          ::close(socket);
        }
      },
      /*pool=*/1, /*max_threads=*/1);
  pool = &idle;
  // The eager one wakes the only thread first, which then waits until every
  // other connection is ready too.
  idle.park(eager.service(), 1);
  eager.send();
  std::this_thread::sleep_for(50ms);
  for (const auto& other : others) {
    idle.park(other->service(), 1);
    other->send();
  }
  go.set_value();
  ASSERT_TRUE(eventually([&] {
    std::lock_guard lock(mutex);
    return order.size() > 2 * kOthers;
  }));
  idle.stop();
  // Every other one was answered before the eager one's second turn.
  const auto second_eager = [&] {
    int seen = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i] == eager.service() && ++seen == 2) return i;
    }
    return order.size();
  }();
  const auto others_answered = [&] {
    int n = 0;
    for (size_t i = 0; i < second_eager; ++i) n += order[i] != eager.service();
    return n;
  }();
  EXPECT_EQ(others_answered, kOthers);
}

}  // namespace
}  // namespace tidewell::service
