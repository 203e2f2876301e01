#include "service/server/connection_threads.hpp"

#include <thread>

namespace tidewell::service {

ConnectionThreads::ConnectionThreads(size_t max_threads, std::chrono::milliseconds linger)
    : max_threads_(max_threads), linger_(linger) {}

ConnectionThreads::~ConnectionThreads() { shutdown(); }

void ConnectionThreads::enqueue(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  jobs_.push_back(std::move(job));
  if (idle_ >= jobs_.size() || threads_ >= max_threads_) {
    job_ready_.notify_one();
    return;
  }
  ++threads_;
  // Detached: shutdown() waits for the count, and a thread touches nothing
  // of this object after it has counted itself out under the lock.
  std::thread([this] { work(); }).detach();
}

void ConnectionThreads::shutdown() {
  std::unique_lock lock(mutex_);
  shutting_down_ = true;
  job_ready_.notify_all();
  all_ended_.wait(lock, [this] { return threads_ == 0; });
}

void ConnectionThreads::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!jobs_.empty()) {
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      job = nullptr;  // what the job holds goes before the next wait
      lock.lock();
      continue;
    }
    if (shutting_down_) break;
    ++idle_;
    const bool woken = job_ready_.wait_for(lock, linger_, [this] { return !jobs_.empty() || shutting_down_; });
    --idle_;
    if (!woken) break;
  }
  --threads_;
  if (threads_ == 0) all_ended_.notify_all();
}

}  // namespace tidewell::service
