#include "service/server/idle_connections.hpp"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace tidewell::service {
namespace {
using Clock = std::chrono::steady_clock;
// How often expired connections are looked for.
constexpr int kSweepMs = 100;

// The pool this thread belongs to, and whether the answer it is giving has
// already had another thread take its place.
thread_local IdleConnections* t_pool = nullptr;
thread_local bool t_stood_in = false;
}  // namespace

IdleConnections::IdleConnections(std::chrono::milliseconds keep_alive, Resume resume, size_t pool, size_t max_threads)
    : keep_alive_(keep_alive),
      resume_(std::move(resume)),
      pool_(std::max<size_t>(1, pool)),
      max_threads_(std::max(pool_, max_threads)),
      epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wake_;
  // Level-triggered: once written, it wakes every thread.
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < pool_; ++i) start_thread();
}

IdleConnections::~IdleConnections() {
  stop();
  for (const auto& [socket, parked] : parked_) ::close(socket);
  ::close(wake_);
  ::close(epoll_);
}

void IdleConnections::stop() {
  std::unique_lock lock(mutex_);
  if (!stopped_) {
    stopped_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof(one));
  }
  all_ended_.wait(lock, [this] { return threads_ == 0; });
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
  if (stopped_) {
    ::close(socket);
    return;
  }
  parked_[socket] = {answered, Clock::now() + keep_alive_};
  arm(socket);
}

void IdleConnections::drain(int socket, std::chrono::milliseconds linger, size_t max_bytes) {
  std::lock_guard lock(mutex_);
  if (stopped_) {
    ::close(socket);
    return;
  }
  parked_[socket] = {0, Clock::now() + linger, true, max_bytes};
  arm(socket);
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
    parked_.erase(socket);
    ::close(socket);
  }
}

void IdleConnections::start_thread() {
  // Detached: stop() waits for the count, and a thread touches nothing of
  // this object after it has counted itself out under the lock.
  try {
    std::thread([this] { work(); }).detach();
    ++threads_;
  } catch (const std::system_error&) {
    // None to be had (a task limit reached): the pool carries on with the
    // threads it has, and the waiting ones come back to it in time.
  }
}

void IdleConnections::before_waiting() {
  if (t_pool == nullptr || t_stood_in) return;
  t_stood_in = true;
  t_pool->stand_in();
}

void IdleConnections::stand_in() {
  std::lock_guard lock(mutex_);
  ++waiting_;
  if (!stopped_ && threads_ - waiting_ < pool_ && threads_ < max_threads_) start_thread();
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

void IdleConnections::work() {
  t_pool = this;
  std::unique_lock lock(mutex_, std::defer_lock);
  for (;;) {
    // One event a wait: a thread takes no more than it answers now, so
    // ready connections go to whichever threads are free.
    epoll_event event{};
    const int n = ::epoll_wait(epoll_, &event, 1, kSweepMs);
    std::optional<std::pair<int, size_t>> woken;
    lock.lock();
    if (stopped_) break;
    const auto found = n == 1 ? parked_.find(event.data.fd) : parked_.end();
    if (found != parked_.end() && found->second.draining) {
      if (drop_input(found->first, found->second)) {
        arm(found->first);
      } else {
        ::close(found->first);
        parked_.erase(found);
      }
    } else if (found != parked_.end()) {
      woken.emplace(found->first, found->second.answered);
      parked_.erase(found);
    }
    close_expired();
    lock.unlock();
    if (!woken) continue;
    // Outside the lock: the answer parks the connection again.
    t_stood_in = false;
    resume_(woken->first, woken->second);
    if (!t_stood_in) continue;
    // Back from a client that made it wait: another took its place, and
    // one of the two ends when the pool is full again.
    lock.lock();
    --waiting_;
    if (threads_ - waiting_ > pool_) break;
    lock.unlock();
  }
  --threads_;
  if (threads_ == 0) all_ended_.notify_all();
}

// A sweep of every parked connection, at most once per kSweepMs.
void IdleConnections::close_expired() {
  const auto now = Clock::now();
  if (now < next_sweep_) return;
  next_sweep_ = now + std::chrono::milliseconds(kSweepMs);
  for (auto it = parked_.begin(); it != parked_.end();) {
    if (it->second.deadline > now) {
      ++it;
      continue;
    }
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->first, nullptr);
    ::shutdown(it->first, SHUT_RDWR);
    ::close(it->first);
    it = parked_.erase(it);
  }
}

}  // namespace tidewell::service
