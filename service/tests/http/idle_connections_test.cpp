#include "service/server/http/idle_connections.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "service/server/http/connection_threads.hpp"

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

// A pool that may have no thread beyond its own.
const IdleConnections::StartSpare kNoSpares = [](std::function<void()>) { return false; };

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
  ConnectionThreads spares(/*max_threads=*/3, 1s);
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
      /*pool=*/1, [&](std::function<void()> work) { return spares.lend(std::move(work)); });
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
      /*pool=*/1, kNoSpares);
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


// The threads of this process now, by id.
std::set<std::string> tasks() {
  std::set<std::string> ids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ids.insert(entry.path().filename());
  return ids;
}

// How often the threads `ids` have been switched out of a core, summed: each
// wake-up counts at least once.
size_t switches(const std::set<std::string>& ids) {
  size_t total = 0;
  for (const std::string& id : ids) {
    std::ifstream status("/proc/self/task/" + id + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.find("ctxt_switches:") != std::string::npos) total += std::stoul(line.substr(line.find(':') + 1));
    }
  }
  return total;
}

// With nothing to answer and the only connection due in a minute, the pool
// sleeps (a sweep every tenth of a second woke each thread ten times a
// second, all day); a request still wakes it at once.
TEST(IdleConnections, AnIdlePoolSleepsUntilAConnectionIsReadyOrDue) {
  const auto before = tasks();
  Pair held;
  std::atomic<int> answered = 0;
  IdleConnections idle(
      60s,
      [&](int socket, size_t) {
        take_byte(socket);
        ++answered;
        ::close(socket);
      },
      /*pool=*/4, kNoSpares);
  idle.park(held.service(), 1);
  std::set<std::string> pool;
  for (const std::string& id : tasks())
    if (!before.contains(id)) pool.insert(id);
  ASSERT_EQ(pool.size(), 4u);
  // The window in which wake-ups are counted, after the threads have begun
  // to wait.
  std::this_thread::sleep_for(100ms);
  const size_t start = switches(pool);
  std::this_thread::sleep_for(1s);
  EXPECT_LT(switches(pool) - start, pool.size());
  held.send();
  EXPECT_TRUE(eventually([&] { return answered == 1; }));
}

}  // namespace
}  // namespace tidewell::service
