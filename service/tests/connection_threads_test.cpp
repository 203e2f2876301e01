#include "service/server/connection_threads.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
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

}  // namespace
}  // namespace tidewell::service
