#include "service/server/http/connection_threads.hpp"
#include "service/server/http/connection_cap.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace tidewell::service {
namespace {
using namespace std::chrono_literals;

// Every job runs at once up to the cap, however long the others last; one
// beyond the cap starts when one ends; shutdown waits for all.
TEST(ConnectionThreads, EachJobHasAThreadUpToTheCap) {
  ConnectionThreads threads(3, 1s);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> started = 0;
  std::atomic<int> ended = 0;
  for (int i = 0; i < 4; ++i) {
    threads.enqueue([&, released] {
      ++started;
      released.wait();
      ++ended;
    });
  }
  // A hang check, not a speed target.
  for (int i = 0; i < 200 && started < 3; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(started, 3);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(started, 3);  // the fourth waits for a thread
  release.set_value();
  threads.shutdown();
  EXPECT_EQ(started, 4);
  EXPECT_EQ(ended, 4);
}

TEST(ConnectionThreads, AThreadLeftIdleTakesTheNextJob) {
  ConnectionThreads threads(8, 200ms);
  std::atomic<int> ran = 0;
  std::vector<std::thread::id> ids(2);
  threads.enqueue([&] { ids[0] = std::this_thread::get_id(); ++ran; });
  for (int i = 0; i < 200 && ran < 1; ++i) std::this_thread::sleep_for(10ms);
  threads.enqueue([&] { ids[1] = std::this_thread::get_id(); ++ran; });
  for (int i = 0; i < 200 && ran < 2; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(ids[0], ids[1]);
}

// A thread that cannot be started turns away only the job that needed it,
// at once and on the caller's thread, and is never counted.
TEST(ConnectionThreads, AJobThatGetsNoThreadIsRefusedAloneAndTheCountStaysTrue) {
  std::atomic<bool> may_start = true;
  ConnectionThreads threads(8, 1s, [&](std::function<void()> work) {
    if (!may_start) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(work));
  });
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> served = 0;
  threads.enqueue([&, released] {
    EXPECT_FALSE(ConnectionThreads::refusing());
    ++served;
    released.wait();
  });
  for (int i = 0; i < 200 && served < 1; ++i) std::this_thread::sleep_for(10ms);
  may_start = false;
  bool refused = false;
  const auto caller = std::this_thread::get_id();
  threads.enqueue([&] { refused = ConnectionThreads::refusing() && std::this_thread::get_id() == caller; });
  EXPECT_TRUE(refused);
  EXPECT_EQ(threads.threads(), 1u);
  may_start = true;
  release.set_value();
  threads.enqueue([&] { ++served; });
  threads.shutdown();
  EXPECT_EQ(served, 2);
  EXPECT_EQ(threads.threads(), 0u);
}

TEST(ConnectionCap, FitsTheTightestLimitWithRoomForTheServicesOwn) {
  struct Case {
    ProcessLimits limits;
    size_t cap;
  };
  for (const Case& c : std::vector<Case>{
           {{}, 4096},
           {{.tasks_of_user = 300}, 236},
           {{.tasks_of_user = 300, .tasks_of_cgroup = 200}, 136},
           {{.tasks_of_user = 100000, .descriptors = 1024}, 960},
           {{.tasks_of_cgroup = 40, .descriptors = 20}, 16},
       }) {
    EXPECT_EQ(connection_cap(c.limits), c.cap);
  }
}

}  // namespace
}  // namespace tidewell::service
