// Keep-alive connections between requests, held without a thread of their
// own: one epoll set, waited on by a small pool of threads that also answer
// what they find. A thread takes one ready connection, answers the request
// that woke it and puts the connection back in the set, so a request costs
// no hand-over to another thread, and every ready connection in turn gets
// one answer (none is served again and again while others wait). A
// connection that waits the keep-alive time in vain is closed; one whose
// request has arrived by then is left for a thread to answer. The threads
// sleep until a connection is ready or the next one's time is up, so an
// idle service wakes for nothing.
//
// A request that must wait (a slow sender, a client slow to read its
// answer) keeps its thread: the thread says so (before_waiting()) and a
// spare takes its place in the pool, when one may be had within the
// connection cap (the caller lends it), so slow clients never hold up the
// rest. A spare leaves once the pool is full again.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tidewell::service {

class IdleConnections {
 public:
  using Clock = std::chrono::steady_clock;
  // Called on a pool thread with a connection whose next request has begun
  // to arrive, and what was handed to park() with it. It may park() the
  // connection again.
  using Resume = std::function<void(int socket, size_t answered)>;
  // Runs `work` on a thread beyond the pool's own, when one may run now;
  // false (and `work` dropped) when not. Never waits.
  using StartSpare = std::function<bool(std::function<void()> work)>;
  // At the stop: answers a held connection whose next request has arrived,
  // unread (a refusal the client may retry), and closes it.
  using TurnAway = std::function<void(int socket)>;

  // `pool` threads of its own wait on the set and answer.
  IdleConnections(std::chrono::milliseconds keep_alive, Resume resume, size_t pool, StartSpare start_spare);
  // Stops (as stop() without turning any away).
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
  // Ends the pool: each thread finishes the request it is answering, and
  // every thread has ended (the pool's own joined) when it returns. Then
  // each connection held whose next request has arrived goes to
  // `turn_away`, and every other is closed; connections parked later are
  // closed at once.
  void stop(const TurnAway& turn_away = nullptr);

  // Called by code answering a connection before it waits for its client:
  // on a pool thread, the first call in an answer has a spare take this
  // one's place. Elsewhere it does nothing.
  static void before_waiting();

  size_t size() const;
  // Pool threads running now, spares included (for tests).
  size_t threads() const;

 private:
  struct Parked {
    size_t answered;
    Clock::time_point deadline;
    bool draining = false;
    size_t may_drain = 0;  // bytes still to read and drop
  };
  using Held = std::unordered_map<int, Parked>;

  // Under the lock: holds `socket` until `parked.deadline` and watches it.
  void hold(int socket, const Parked& parked);
  // Under the lock: closes a held connection and forgets it.
  void close_held(Held::iterator held);
  void arm(int socket);
  // Reads and drops what a draining connection sent; false when it is done.
  bool drop_input(int socket, Parked& parked);
  void stand_in();
  void work(bool spare);
  // Under the lock, when the timer has run out: closes the connections
  // whose time is up, and sets the timer for the next (no sooner than
  // kSweepGap from now, so that one sweep closes many).
  void close_expired();
  // Under the lock: the timer runs out at `at`.
  void set_timer(Clock::time_point at);

  const std::chrono::milliseconds keep_alive_;
  const Resume resume_;
  const size_t pool_;
  const StartSpare start_spare_;
  const int epoll_;
  const int wake_;   // an eventfd that stop() writes to
  const int timer_;  // a timerfd set for the next deadline
  mutable std::mutex mutex_;
  std::condition_variable all_ended_;
  Held parked_;
  // When the timer runs out; max() when it is not set.
  Clock::time_point timer_at_ = Clock::time_point::max();
  Clock::time_point last_sweep_;
  bool stopped_ = false;
  std::vector<std::thread> own_;
  // Every pool thread running, spares included.
  size_t threads_ = 0;
  // Threads held by a client that makes them wait: not counted in the pool.
  size_t waiting_ = 0;
};

}  // namespace tidewell::service
