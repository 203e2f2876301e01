// The threads that answer the service's connections: one per open
// connection, started as connections arrive and kept a while after, so no
// number of idle or slow clients below the cap can hold up a new one.
//
// cpp-httplib hands each accepted connection to its task queue as one job
// that lasts as long as the connection; its own queue is a fixed pool, in
// which waiting keep-alive connections and slow senders hold every thread.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace tidewell::service {

class ConnectionThreads final : public httplib::TaskQueue {
 public:
  // At most `max_threads` at once (connections beyond wait for one to end);
  // a thread with no connection for `linger` ends.
  ConnectionThreads(size_t max_threads, std::chrono::milliseconds linger);
  ~ConnectionThreads() override;

  void enqueue(std::function<void()> job) override;
  // Waits for every job, queued or running, to end.
  void shutdown() override;

 private:
  void work();

  const size_t max_threads_;
  const std::chrono::milliseconds linger_;
  std::mutex mutex_;
  std::condition_variable job_ready_;
  std::condition_variable all_ended_;
  std::deque<std::function<void()>> jobs_;
  size_t threads_ = 0;
  size_t idle_ = 0;
  bool shutting_down_ = false;
};

}  // namespace tidewell::service
