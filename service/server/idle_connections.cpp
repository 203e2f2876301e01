#include "service/server/idle_connections.hpp"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

namespace tidewell::service {
namespace {
using Clock = std::chrono::steady_clock;
// How often expired connections are looked for.
constexpr int kSweepMs = 100;
}  // namespace

IdleConnections::IdleConnections(std::chrono::milliseconds keep_alive, Resume resume, size_t watchers)
    : keep_alive_(keep_alive),
      resume_(std::move(resume)),
      epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wake_;
  // Level-triggered: once written, it wakes every watcher.
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
  for (size_t i = 0; i < std::max<size_t>(1, watchers); ++i) threads_.emplace_back([this] { watch(); });
}

IdleConnections::~IdleConnections() {
  stop();
  for (const auto& [socket, parked] : parked_) ::close(socket);
  ::close(wake_);
  ::close(epoll_);
}

void IdleConnections::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
  }
  const uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof(one));
  for (std::thread& thread : threads_) thread.join();
}

size_t IdleConnections::size() const {
  std::lock_guard lock(mutex_);
  return parked_.size();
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
  // armed again (or closed, which takes it out).
  event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  event.data.fd = socket;
  if (::epoll_ctl(epoll_, EPOLL_CTL_MOD, socket, &event) != 0 &&
      (errno != ENOENT || ::epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &event) != 0)) {
    parked_.erase(socket);
    ::close(socket);
  }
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

void IdleConnections::watch() {
  std::array<epoll_event, 256> events{};
  std::vector<std::pair<int, size_t>> woken;
  for (;;) {
    const int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), kSweepMs);
    woken.clear();
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
      for (int i = 0; i < n; ++i) {
        const int socket = events[i].data.fd;
        const auto found = parked_.find(socket);
        if (socket == wake_ || found == parked_.end()) continue;
        if (found->second.draining) {
          if (drop_input(socket, found->second)) {
            arm(socket);
          } else {
            parked_.erase(found);
            ::close(socket);
          }
          continue;
        }
        woken.emplace_back(socket, found->second.answered);
        parked_.erase(found);
      }
      close_expired();
    }
    // Outside the lock: handing over may start a thread, and the thread
    // that serves the connection may park it again at once.
    for (const auto& [socket, answered] : woken) resume_(socket, answered);
  }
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
