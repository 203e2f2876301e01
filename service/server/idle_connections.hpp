// Keep-alive connections between requests, held without a thread of their
// own: one epoll set, waited on by a small pool of threads that also answer
// what they find. A thread takes one ready connection, answers the request
// that woke it and puts the connection back in the set, so a request costs
// no hand-over to another thread, and every ready connection in turn gets
// one answer (none is served again and again while others wait). A
// connection that waits the keep-alive time in vain is closed. An idle
// connection so costs its descriptor and a few bytes here instead of a
// thread and its stack.
//
// A request that must wait (a slow sender, a client slow to read its
// answer) keeps its thread: the thread says so (before_waiting()) and
// another starts to take its place in the pool, so slow clients never hold
// up the rest. Spare threads end once the slow ones come back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace tidewell::service {

class IdleConnections {
 public:
  // Called on a pool thread with a connection whose next request has begun
  // to arrive, and what was handed to park() with it. It may park() the
  // connection again.
  using Resume = std::function<void(int socket, size_t answered)>;

  // `pool` threads wait on the set and answer; at most `max_threads` at
  // once, counting those held by clients that make them wait.
  IdleConnections(std::chrono::milliseconds keep_alive, Resume resume, size_t pool, size_t max_threads);
  // Stops watching and closes every connection still held.
  ~IdleConnections();
  IdleConnections(const IdleConnections&) = delete;
  IdleConnections& operator=(const IdleConnections&) = delete;

  // Holds `socket` (after `answered` requests) until it is readable; it is
  // closed here when nothing arrives within the keep-alive time, or at once
  // when no longer watching.
  void park(int socket, size_t answered);
  // Holds a connection whose answer has been sent but whose request was
  // left unread (shut for writing already): what it still sends is read and
  // dropped for `linger`, at most `max_bytes`, then it is closed, so the
  // client reads the answer instead of a reset. No thread waits for it.
  void drain(int socket, std::chrono::milliseconds linger, size_t max_bytes);
  // Ends the pool (waiting for the requests under way); connections parked
  // later are closed.
  void stop();

  // Called by code answering a connection before it waits for its client:
  // on a pool thread, the first call in an answer has another thread take
  // this one's place. Elsewhere it does nothing.
  static void before_waiting();

  size_t size() const;
  // Pool threads running now (for tests).
  size_t threads() const;

 private:
  struct Parked {
    size_t answered;
    std::chrono::steady_clock::time_point deadline;
    bool draining = false;
    size_t may_drain = 0;  // bytes still to read and drop
  };

  void arm(int socket);
  // Reads and drops what a draining connection sent; false when it is done.
  bool drop_input(int socket, Parked& parked);
  // Under the lock: one more pool thread, when the system gives one.
  void start_thread();
  void stand_in();

  void work();
  void close_expired();

  const std::chrono::milliseconds keep_alive_;
  const Resume resume_;
  const size_t pool_;
  const size_t max_threads_;
  const int epoll_;
  const int wake_;  // an eventfd that stop() writes to
  mutable std::mutex mutex_;
  std::condition_variable all_ended_;
  std::unordered_map<int, Parked> parked_;
  bool stopped_ = false;
  size_t threads_ = 0;
  // Threads held by a client that makes them wait: not counted in the pool.
  size_t waiting_ = 0;
  std::chrono::steady_clock::time_point next_sweep_;
};

}  // namespace tidewell::service
