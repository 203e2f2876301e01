// Keep-alive connections waiting for their next request, held without a
// thread: one epoll set, watched by a few threads that hand a connection back
// as soon as bytes (or its end) arrive, and closes it once it has waited the
// keep-alive time in vain. An idle connection so costs its descriptor and a
// few bytes here instead of a thread and its stack, and a new client never
// waits for idle ones to let go of threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tidewell::service {

class IdleConnections {
 public:
  // Called on the watching thread with a connection whose next request has
  // begun to arrive, and what was handed to park() with it.
  using Resume = std::function<void(int socket, size_t answered)>;

  // `watchers` threads wait on the set together, each handing over what it
  // finds.
  IdleConnections(std::chrono::milliseconds keep_alive, Resume resume, size_t watchers = 2);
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
  // Ends the watching threads; connections parked later are closed.
  void stop();

  size_t size() const;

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

  void watch();
  void close_expired();

  const std::chrono::milliseconds keep_alive_;
  const Resume resume_;
  const int epoll_;
  const int wake_;  // an eventfd that stop() writes to
  mutable std::mutex mutex_;
  std::unordered_map<int, Parked> parked_;
  bool stopped_ = false;
  std::chrono::steady_clock::time_point next_sweep_;
  std::vector<std::thread> threads_;
};

}  // namespace tidewell::service
