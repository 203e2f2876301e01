// The threads that take the service's new connections: one per connection
// whose first request is under way, started as connections arrive and kept
// a while after, so no number of slow clients below the cap can hold up a
// new one. Later requests are answered by IdleConnections' pool, whose
// spare threads (standing in for pool threads held by slow clients) are
// lent from here, so one cap bounds both.
//
// cpp-httplib hands each accepted connection to its task queue as one job
// that lasts as long as the connection; its own queue is a fixed pool, in
// which waiting keep-alive connections and slow senders hold every thread.
#pragma once

#include <httplib.h>

#include "service/server/http/failure_burst.hpp"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tidewell::service {

class ConnectionThreads final : public httplib::TaskQueue {
 public:
  // Starts a thread running `work`; throws std::system_error when the
  // system has none to give (a task limit reached), as std::thread does.
  using Starter = std::function<std::thread(std::function<void()> work)>;

  // At most `max_threads` at once (connections beyond wait for one to end);
  // a thread with no connection for `linger` ends.
  ConnectionThreads(size_t max_threads, std::chrono::milliseconds linger, Starter starter = {});
  ~ConnectionThreads() override;

  // A job that needs a new thread when none can be started, or that comes
  // after shutdown(), is run at once on the caller's thread with refusing()
  // true: it must only turn its connection away, quickly. Once per burst of
  // refusals for want of a thread the cause is written to standard error.
  void enqueue(std::function<void()> job) override;
  // Runs `work` on a thread of these beyond the jobs queued: an idle one,
  // or a new one within the cap. False, and `work` dropped, when none is to
  // be had now (or after shutdown()); it never waits.
  bool lend(std::function<void()> work);
  // Waits for every job, queued or running, to end, and joins every thread.
  void shutdown() override;

  // Whether the job running on this thread is being refused (see enqueue).
  static bool refusing();

  // Threads running now, for tests.
  size_t threads() const;

 private:
  void work();
  // Under the lock: a new thread, counted and taking the next job; false
  // (with the cause) when the system gives none.
  bool start_thread(std::string& cause);
  // Under the lock: hands `job` to an idle thread or to a new one within
  // the cap; false (`job` kept, `cause` set when the system gave no thread)
  // when neither is to be had.
  bool place(std::function<void()>& job, std::string& cause);
  // Under the lock: joins the threads that have ended.
  void join_ended();
  // `cause`: why no thread could start; none after shutdown().
  void refuse(std::function<void()> job, const char* cause);

  const size_t max_threads_;
  const std::chrono::milliseconds linger_;
  const Starter starter_;
  mutable std::mutex mutex_;
  std::condition_variable job_ready_;
  std::condition_variable all_ended_;
  std::deque<std::function<void()>> jobs_;
  size_t threads_ = 0;
  // Every thread started and not yet joined: running, or ended and waiting
  // to be joined (by the next start or shutdown()).
  std::unordered_map<std::thread::id, std::thread> running_;
  std::vector<std::thread> ended_;
  size_t idle_ = 0;
  bool shutting_down_ = false;
  // Connections refused since a thread last started.
  FailureBurst refusals_{"cannot start a thread for a new connection; refusing new connections until one starts",
                         "threads start again; connections were refused"};
};

}  // namespace tidewell::service
