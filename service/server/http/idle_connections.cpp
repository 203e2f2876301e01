#include "service/server/http/idle_connections.hpp"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <system_error>

namespace tidewell::service {
namespace {
// Sweeps for expired connections come at most this often, so that under
// steady traffic (a deadline every few microseconds) one sweep closes many.
constexpr auto kSweepGap = std::chrono::milliseconds(100);
// How often a spare looks whether the pool is full again without it, while
// nothing wakes it.
constexpr int kSpareCheckMs = 1000;

// The pool this thread belongs to, and whether the answer it is giving has
// already had another thread take its place.
thread_local IdleConnections* t_pool = nullptr;
thread_local bool t_stood_in = false;

// Whether bytes of a request wait on `socket` (not its end, not nothing).
bool request_arrived(int socket) {
  char byte = 0;
  return ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

void close_connection(int socket) {
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}
}  // namespace

IdleConnections::IdleConnections(std::chrono::milliseconds keep_alive, Resume resume, size_t pool,
                                 StartSpare start_spare)
    : keep_alive_(keep_alive),
      resume_(std::move(resume)),
      pool_(std::max<size_t>(1, pool)),
      start_spare_(std::move(start_spare)),
      epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      timer_(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wake_;
  // Level-triggered: once written, it wakes every thread.
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
  // Once: the thread it wakes sweeps and sets it again.
  event.events = EPOLLIN | EPOLLONESHOT;
  event.data.fd = timer_;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, timer_, &event);
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < pool_; ++i) {
    try {
      own_.emplace_back([this] { work(false); });
      ++threads_;
    } catch (const std::system_error&) {
      // None to be had (a task limit reached): the pool makes do.
    }
  }
}

IdleConnections::~IdleConnections() {
  stop();
  ::close(timer_);
  ::close(wake_);
  ::close(epoll_);
}

void IdleConnections::stop(const TurnAway& turn_away) {
  std::vector<std::thread> own;
  {
    std::unique_lock lock(mutex_);
    if (!stopped_) {
      stopped_ = true;
      const uint64_t one = 1;
      [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof(one));
    }
    all_ended_.wait(lock, [this] { return threads_ == 0; });
    own.swap(own_);
  }
  for (std::thread& thread : own) thread.join();
  std::lock_guard lock(mutex_);
  for (const auto& [socket, parked] : parked_) {
    if (turn_away && !parked.draining && request_arrived(socket)) turn_away(socket);
    else close_connection(socket);
  }
  parked_.clear();
}

size_t IdleConnections::size() const {
  std::lock_guard lock(mutex_);
  return parked_.size();
}

size_t IdleConnections::threads() const {
  std::lock_guard lock(mutex_);
  return threads_;
}

void IdleConnections::park(int socket, size_t answered) {
  std::lock_guard lock(mutex_);
  if (stopped_) return close_connection(socket);
  hold(socket, {answered, Clock::now() + keep_alive_});
}

void IdleConnections::drain(int socket, std::chrono::milliseconds linger, size_t max_bytes) {
  std::lock_guard lock(mutex_);
  if (stopped_) return close_connection(socket);
  hold(socket, {0, Clock::now() + linger, true, max_bytes});
}

void IdleConnections::hold(int socket, const Parked& parked) {
  parked_[socket] = parked;
  arm(socket);
  if (parked.deadline < timer_at_) set_timer(std::max(parked.deadline, last_sweep_ + kSweepGap));
}

void IdleConnections::close_held(Held::iterator held) {
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, held->first, nullptr);
  close_connection(held->first);
  parked_.erase(held);
}

// Under the lock.
void IdleConnections::arm(int socket) {
  epoll_event event{};
  // Once: a connection that wakes stays in the set, disarmed, until it is
  // armed again (or closed, which takes it out). So one thread alone
  // answers it, and it joins the end of the ready ones when it comes back.
  event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  event.data.fd = socket;
  if (::epoll_ctl(epoll_, EPOLL_CTL_MOD, socket, &event) != 0 &&
      (errno != ENOENT || ::epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &event) != 0)) {
    close_held(parked_.find(socket));
  }
}

void IdleConnections::set_timer(Clock::time_point at) {
  timer_at_ = at;
  // steady_clock is CLOCK_MONOTONIC.
  const auto since = at.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  itimerspec when{};
  when.it_value.tv_sec = seconds.count();
  when.it_value.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count();
  if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;  // zero would disarm it
  ::timerfd_settime(timer_, TFD_TIMER_ABSTIME, &when, nullptr);
}

void IdleConnections::close_expired() {
  uint64_t expirations = 0;
  [[maybe_unused]] const auto read = ::read(timer_, &expirations, sizeof(expirations));
  const auto now = Clock::now();
  timer_at_ = Clock::time_point::max();
  last_sweep_ = now;
  // A sweep of every connection held, which costs less than keeping them
  // in order of their deadlines as each is parked and taken.
  auto next = Clock::time_point::max();
  for (auto held = parked_.begin(); held != parked_.end();) {
    Parked& parked = held->second;
    if (parked.deadline > now) {
      next = std::min(next, parked.deadline);
      ++held;
    } else if (!parked.draining && request_arrived(held->first)) {
      // Its request came as its time ran out, or waits for a thread while
      // every one is busy: it is answered whenever a thread takes it.
      parked.deadline = Clock::time_point::max();
      ++held;
    } else {
      ::epoll_ctl(epoll_, EPOLL_CTL_DEL, held->first, nullptr);
      close_connection(held->first);
      held = parked_.erase(held);
    }
  }
  if (next != Clock::time_point::max()) set_timer(std::max(next, now + kSweepGap));
  epoll_event event{};
  event.events = EPOLLIN | EPOLLONESHOT;
  event.data.fd = timer_;
  ::epoll_ctl(epoll_, EPOLL_CTL_MOD, timer_, &event);
}

void IdleConnections::before_waiting() {
  if (t_pool == nullptr || t_stood_in) return;
  t_stood_in = true;
  t_pool->stand_in();
}

void IdleConnections::stand_in() {
  std::lock_guard lock(mutex_);
  ++waiting_;
  if (stopped_ || threads_ - waiting_ >= pool_ || !start_spare_) return;
  // Counted before it runs: it takes this lock before it looks at the count.
  if (start_spare_([this] { work(true); })) ++threads_;
}

bool IdleConnections::drop_input(int socket, Parked& parked) {
  std::array<char, 16384> sink{};
  // A few reads a wake, so that one fast sender keeps the watchers from
  // none of the others.
  for (int reads = 0; parked.may_drain > 0; ++reads) {
    if (reads == 4) return true;
    const ssize_t n = ::recv(socket, sink.data(), std::min(sink.size(), parked.may_drain), MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    parked.may_drain -= static_cast<size_t>(n);
  }
  return false;
}

void IdleConnections::work(bool spare) {
  t_pool = this;
  std::unique_lock lock(mutex_, std::defer_lock);
  // A spare is no longer needed once the pool has its number without it.
  const auto surplus = [&] { return spare && threads_ - waiting_ > pool_; };
  for (;;) {
    // One event a wait: a thread takes no more than it answers now, so
    // ready connections go to whichever threads are free.
    epoll_event event{};
    const int n = ::epoll_wait(epoll_, &event, 1, spare ? kSpareCheckMs : -1);
    std::optional<std::pair<int, size_t>> woken;
    lock.lock();
    if (stopped_) break;
    if (n == 1 && event.data.fd == timer_) {
      close_expired();
    } else if (const auto found = n == 1 ? parked_.find(event.data.fd) : parked_.end(); found != parked_.end()) {
      if (!found->second.draining) {
        woken.emplace(found->first, found->second.answered);
        parked_.erase(found);
      } else if (drop_input(found->first, found->second)) {
        arm(found->first);
      } else {
        close_held(found);
      }
    }
    if (!woken) {
      if (surplus()) break;
      lock.unlock();
      continue;
    }
    lock.unlock();
    // Outside the lock: the answer parks the connection again.
    t_stood_in = false;
    resume_(woken->first, woken->second);
    if (!t_stood_in && !spare) continue;
    lock.lock();
    // Back from a client that made it wait: a spare took its place, and
    // one of the spares leaves when the pool is full again.
    if (t_stood_in) --waiting_;
    if (surplus()) break;
    lock.unlock();
  }
  --threads_;
  if (threads_ == 0) all_ended_.notify_all();
  // A spare's thread goes on to other work.
  t_pool = nullptr;
  t_stood_in = false;
}

}  // namespace tidewell::service
